#pragma once

#include "methods/Services.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace server {

// The service files of the question bank, discovery, live, book, shop and personal-centre
// methods; registerAllMethods() calls them with the others.
void registerAppQuestionBank(MethodRegistry& registry);
void registerNewsWebService(MethodRegistry& registry);
void registerLiveService(MethodRegistry& registry);
void registerBookService(MethodRegistry& registry);
void registerClassServiceCatalogue(MethodRegistry& registry);
void registerClassServiceShop(MethodRegistry& registry);
void registerStudentWebServiceProfile(MethodRegistry& registry);
void registerSiteAppApi(MethodRegistry& registry);

namespace catalogue {

using Json = nlohmann::ordered_json;

// The reply envelope: ResultState, ResultStr, ResultData.
Json envelope(std::string_view state, std::string_view message, Json data = "");

// A page number sent as text: its digits, at least 1 (a missing or broken page is the first).
long long pageNumber(std::string_view text);
// How many pages `total` rows fill, at least one.
long long pageCount(long long total, long long pageSize);

// The moment the server first served its lives: their begin times are kept relative to it.
double liveOrigin(const RequestContext& context);

// What the order of that number costs in all ("68.00"), as the order's replies show it; nothing for
// an unknown order.
std::optional<std::string> orderRealMoney(Database& db, const std::string& orderNum);

// A moment in China time (UTC+8, the school's time), in the strftime `format`.
std::string chinaTime(double secondsSince1970, const char* format);

// Money is kept in whole cents, never in binary fractions. The cents of a decimal text ("12.5",
// "1234567.89", blanks around it allowed); nothing when it is no plain amount of at most two decimals.
std::optional<long long> cents(std::string_view amount);
// An amount in cents as text with two decimals ("68.00").
std::string money(long long cents);
// A share as a percentage with two decimals ("62.50%"); 0.00% for nothing out of nothing.
std::string percent(long long part, long long whole);

// The student id of a request, when it names a student that exists.
std::optional<long long> studentId(const RequestContext& context, const std::string& key);

} // namespace catalogue

} // namespace server
