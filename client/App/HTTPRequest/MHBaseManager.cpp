/*
 * Carries a catalogue row and its arguments to an HTTP post. send and sendByName check the
 * argument count, formFields builds and signs the form, and postWithPath posts it, wrapping the
 * callbacks with the progress indicator and the empty-reply check. The base address is the only
 * mutable state kept here; the managers share it and a mutex guards it.
 */
#include "client/App/HTTPRequest/MHBaseManager.h"

#include "platform/core/Log.h"
#include "platform/ui/ProgressHud.h"

#include <cstdlib>
#include <mutex>

namespace {

constexpr const char* kDefaultBaseAddress = "http://127.0.0.1:18080/";

std::mutex g_addressMutex;
std::optional<std::string> g_baseAddress;

} // namespace

// Returns a copy made under the lock, so another thread may set a new address meanwhile. An empty
// environment variable counts as unset.
std::string MHBaseManager::serviceBaseAddress() {
    std::lock_guard lock(g_addressMutex);
    if (g_baseAddress) return *g_baseAddress;
    const char* fromEnvironment = std::getenv("VELTARO_BASE_URL");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return kDefaultBaseAddress;
}

void MHBaseManager::setServiceBaseAddress(std::string url) {
    std::lock_guard lock(g_addressMutex);
    // The rows' paths have no leading slash, so the base has to end in one.
    if (!url.empty() && url.back() != '/') url += '/';
    g_baseAddress = std::move(url);
}

// Runs from makeInstance after construction, because a virtual call in the base constructor would
// not reach a manager's override.
void MHBaseManager::initSettings() {
    setAcceptableContentTypes({"text/plain"});
}

std::string MHBaseManager::md5(std::string_view input) {
    return core::requestSignature(input);
}

void MHBaseManager::postWithPath(const std::string& path, const std::optional<net::FormFields>& params,
                                 bool hud, Success success, Failure failure) {
    if (hud) ui::ProgressHud::shared().showWithStatus("载入中...");

    auto onReply = [hud, success, failure](const net::RequestOperation& operation, const core::Value& reply) {
        core::log(core::format("请求成功返回的数据：%@", {operation.responseString()}));
        if (reply.isMissing()) {
            // An answer without content: the indicator goes whoever showed it.
            ui::ProgressHud::shared().dismiss();
            if (failure) failure(operation, net::Error{kEmptyReplyDomain, kEmptyReplyCode, "无返回"});
            return;
        }
        // Success runs while the indicator is still up; on an error it is dismissed before failure
        // runs.
        if (success) success(operation, reply);
        if (hud) ui::ProgressHud::shared().dismiss();
    };
    auto onError = [hud, failure](const net::RequestOperation& operation, const net::Error& error) {
        if (hud) ui::ProgressHud::shared().dismiss();
        if (failure) failure(operation, error);
    };
    post(path, params, std::move(onReply), std::move(onError));
}

const Catalogue& MHBaseManager::catalogueRows() const {
    static const Catalogue kNone;
    return kNone;
}

const CatalogueRow* MHBaseManager::rowNamed(std::string_view operation) const {
    for (const CatalogueRow& row : catalogueRows())
        if (row.operation == operation) return &row;
    return nullptr;
}

std::optional<net::FormFields> MHBaseManager::formFields(const CatalogueRow& row,
                                                         const std::vector<core::OptText>& args) {
    if (row.field.empty()) return std::nullopt;
    if (row.keys.empty()) {
        // The conditional yields a temporary, which the const reference keeps alive to the end of
        // the block.
        const core::OptText& value =
            row.fixedValue ? row.fixedValue : (args.empty() ? core::OptText() : args[0]);
        // An absent plain argument sends no field at all (nor a signature of it).
        if (!value) return net::FormFields{};
        net::FormFields fields{{row.field, *value}};
        if (row.isSigned) fields.emplace_back("MD5code", md5(*value));
        return fields;
    }
    std::vector<core::OptText> values(row.keys.size());
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
        // With argumentOrder {0, 2, 1}, key 1 takes argument 2 and key 2 takes argument 1. Keys
        // beyond the end of the list take the argument at their own index.
        std::size_t from = i < row.argumentOrder.size() ? row.argumentOrder[i] : i;
        if (from < args.size()) values[i] = args[from];
    }
    // Joined once, so that the field and the signature use the same text.
    std::string text = core::paramText(row.keys, values);
    net::FormFields fields{{row.field, text}};
    if (row.isSigned) fields.emplace_back("MD5code", md5(text));
    return fields;
}

bool MHBaseManager::sendByName(std::string_view operation, const std::vector<core::OptText>& args, bool hud,
                               Success success, Failure failure) {
    const CatalogueRow* row = rowNamed(operation);
    // Checked here as well as in send, because send has no return value to report a mismatch with.
    if (!row || args.size() != row->argumentCount()) return false;
    send(*row, args, hud, std::move(success), std::move(failure));
    return true;
}

void MHBaseManager::send(const CatalogueRow& row, const std::vector<core::OptText>& args, bool hud,
                         Success success, Failure failure) {
    // A wrong count stops before the indicator shows, and neither callback runs.
    if (args.size() != row.argumentCount()) {
        core::log(
            core::format("%@ takes %@ arguments, not %@",
                         {row.operation, std::to_string(row.argumentCount()), std::to_string(args.size())}));
        return;
    }
    postWithPath(row.path, formFields(row, args), hud, std::move(success), std::move(failure));
}
