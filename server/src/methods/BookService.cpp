// BookService.asmx: the book mall's categories, home, popular books, the books of a category,
// the number of books in a student's cart and one book's detail.
#include "methods/CatalogueSupport.h"

namespace server {

namespace {

using catalogue::envelope;
using catalogue::Json;

// The LIMIT, the OFFSET and the PageCount of a list have to use the same constant, else the page
// count would not fit the pages served.
constexpr long long kHotPageSize = 4;
constexpr long long kBookPageSize = 5;
// Books of the same category first, the best sellers of the others after them.
constexpr long long kRecommended = 4;

Reply getBookType(const RequestContext& context) {
    auto rows = Json::array();
    // The count is a subquery per category and not a join, so a category without books stays in
    // the list with ProBookCount "0".
    auto row =
        context.db.prepare("SELECT t.ProID, t.ProName, (SELECT COUNT(*) FROM book b WHERE b.ProID = t.ProID) "
                           "FROM book_type t ORDER BY t.position");
    while (row.step())
        rows.push_back({{"ProID", row.text(0)}, {"ProName", row.text(1)}, {"ProBookCount", row.text(2)}});
    return Reply::ofJson(envelope("1", "", std::move(rows)));
}

// Sends the new books as one unpaged list, the latest on sale first; BookID settles equal dates,
// so the order stays the same between calls.
Reply getBookIndex(const RequestContext& context) {
    auto books = Json::array();
    auto row = context.db.prepare("SELECT BookID, BookPic, BookTitle, BookSalePrice, BookPrice FROM book "
                                  "WHERE is_new = 1 ORDER BY BookOnSaleDate DESC, BookID");
    while (row.step())
        books.push_back({{"NBookID", row.text(0)},
                         {"NBookPic", siteAddress(context, row.text(1))},
                         {"NBookTitle", row.text(2)},
                         {"NBookSalePrice", row.text(3)},
                         {"NBookPrice", row.text(4)}});
    // ordered_json keeps keys in the order they are set, so the order of these assignments is the
    // order in the reply.
    Json data;
    data["IndexBanner"] = siteAddress(context, "images/banner/bookmall.png");
    data["BookNewList"] = std::move(books);
    return Reply::ofJson(envelope("1", "", std::move(data)));
}

// One page of the popular books; past the last page the list is empty and PageCount stays true.
Reply getHotBookByPage(const RequestContext& context) {
    // pageNumber gives at least 1, so the offset below cannot turn negative: page 1 skips 0 books,
    // page 3 skips 8.
    const long long page = catalogue::pageNumber(context.param("Page"));
    // This count and the list query have to filter on the same condition, hot_rank IS NOT NULL,
    // because PageCount is worked out from it.
    auto count = context.db.prepare("SELECT COUNT(*) FROM book WHERE hot_rank IS NOT NULL");
    count.step();
    auto books = Json::array();
    auto row = context.db.prepare(
        "SELECT BookID, BookPic, BookTitle, BookSalePrice, BookPrice, BookAuthor, BookOnSaleDate "
        "FROM book WHERE hot_rank IS NOT NULL ORDER BY hot_rank LIMIT ? OFFSET ?");
    row.bind(1, kHotPageSize).bind(2, (page - 1) * kHotPageSize);
    while (row.step())
        books.push_back({{"HBookID", row.text(0)},
                         {"HBookPic", siteAddress(context, row.text(1))},
                         {"HBookTitle", row.text(2)},
                         {"HBookSalePrice", row.text(3)},
                         {"HBookPrice", row.text(4)},
                         {"HBookAuthor", row.text(5)},
                         {"HBookOnSaleDate", row.text(6)}});
    Json data;
    data["HotBookList"] = std::move(books);
    // Sent as text like the values in the list; 9 popular books at 4 a page give "3", and none at
    // all gives "1".
    data["PageCount"] = std::to_string(catalogue::pageCount(count.integer(0), kHotPageSize));
    return Reply::ofJson(envelope("1", "", std::move(data)));
}

Reply getBookListByPage(const RequestContext& context) {
    // A ProID that is no id becomes -1 and still runs through both queries, so the client gets the
    // usual envelope, with an empty BookList when no category has that id.
    const long long category = parseId(context.param("ProID")).value_or(-1);
    const long long page = catalogue::pageNumber(context.param("Page"));
    auto count = context.db.prepare("SELECT COUNT(*) FROM book WHERE ProID = ?");
    count.bind(1, category);
    count.step();
    auto books = Json::array();
    auto row = context.db.prepare(
        "SELECT b.BookID, b.BookPic, t.ProName, b.BookTitle, b.BookSalePrice, b.BookPrice, b.BookSummary, "
        "b.BookAuthor, "
        "       b.BookOnSaleDate FROM book b JOIN book_type t ON t.ProID = b.ProID WHERE b.ProID = ? "
        " ORDER BY b.BookID LIMIT ? OFFSET ?");
    // Page 2 skips 5 books. The order by BookID keeps the pages from overlapping while the table
    // is unchanged.
    row.bind(1, category).bind(2, kBookPageSize).bind(3, (page - 1) * kBookPageSize);
    while (row.step())
        books.push_back({{"BookID", row.text(0)},
                         {"BookPic", siteAddress(context, row.text(1))},
                         {"BookProName", row.text(2)},
                         {"BookTitle", row.text(3)},
                         {"BookSalePrice", row.text(4)},
                         {"BookPrice", row.text(5)},
                         {"BookSummary", row.text(6)},
                         {"BookAuthor", row.text(7)},
                         {"BookOnSaleDate", row.text(8)}});
    Json data;
    data["BookList"] = std::move(books);
    data["PageCount"] = std::to_string(catalogue::pageCount(count.integer(0), kBookPageSize));
    return Reply::ofJson(envelope("1", "", std::move(data)));
}

// The copies of books in the student's cart.
Reply getShopingCartBookNum(const RequestContext& context) {
    // Adds up copies and not entries: two entries of 2 and 3 copies answer "5". SUM over no rows
    // is NULL, which COALESCE turns into 0.
    auto row = context.db.prepare(
        "SELECT COALESCE(SUM(num), 0) FROM cart_entry WHERE S_ID = ? AND product_type = 'book'");
    row.bind(1, parseId(context.param("StudentID")).value_or(-1));
    row.step();
    return Reply::ofJson(envelope("1", "", row.text(0)));
}

// Builds the detail from one query over book and book_type, then runs a second one for the
// recommended books. A broken id and an unknown one get the same "0" reply.
Reply getBookDetails(const RequestContext& context) {
    const auto book = parseId(context.param("BookID"));
    if (!book) return Reply::ofJson(envelope("0", "图书不存在"));
    // Each name is both a column of book and a key of the reply. The names are joined into the SQL
    // text, so this list may hold fixed column names and no request values.
    static const char* const kFacts[] = {"BookAuthor",    "BookPrintNum", "BookPress",     "BookPages",
                                         "BookPressDate", "BookFormat",   "BookPrintDate", "BookPaper",
                                         "BookISBN",      "BookPack"};
    std::string columns =
        "b.BookID, b.BookPic, t.ProName, b.BookTitle, b.BookSalePrice, b.BookPrice, b.BookNum, "
        "b.BookDetail, b.BookAuthorSummary, b.BookCataLog, b.ProID";
    for (const char* fact : kFacts)
        columns += std::string(", b.") + fact;
    auto row = context.db.prepare("SELECT " + columns +
                                  " FROM book b JOIN book_type t ON t.ProID = b.ProID WHERE b.BookID = ?");
    row.bind(1, *book);
    if (!row.step()) return Reply::ofJson(envelope("0", "图书不存在"));
    Json data;
    data["BookID"] = row.text(0);
    data["BookPic"] = siteAddress(context, row.text(1));
    data["BookProName"] = row.text(2);
    data["BookTitle"] = row.text(3);
    data["BookSalePrice"] = row.text(4);
    data["BookPrice"] = row.text(5);
    data["BookNum"] = row.text(6);
    // Columns 0 to 10 are the fixed ones above, so the facts start at 11: BookAuthor is column 11
    // and BookPack column 20. Another fixed column moves this start.
    int column = 11;
    for (const char* fact : kFacts)
        data[fact] = row.text(column++);
    data["BookDetail"] = row.text(7);
    data["BookAuthorSummary"] = row.text(8);
    data["BookCataLog"] = row.text(9);
    auto recommend = Json::array();
    // ProID = ? is 1 for the same category and 0 otherwise, so DESC puts those books first; within
    // each group a lower hot_rank leads, and a book without a rank counts as 1000.
    auto other = context.db.prepare(
        "SELECT BookID, BookPic, BookTitle, BookSalePrice, BookPrice FROM book "
        "WHERE BookID <> ? ORDER BY ProID = ? DESC, COALESCE(hot_rank, 1000), BookID LIMIT ?");
    // Column 10 is the ProID of the book shown; row still stands on its result while this second
    // statement runs.
    other.bind(1, *book).bind(2, row.integer(10)).bind(3, kRecommended);
    while (other.step())
        recommend.push_back({{"RBookID", other.text(0)},
                             {"RBookPic", siteAddress(context, other.text(1))},
                             {"RBookTitle", other.text(2)},
                             {"RBookSalePrice", other.text(3)},
                             {"RBookPrice", other.text(4)}});
    data["BookRecommend"] = std::move(recommend);
    data["BookShareUrl"] = siteAddress(context, "book/" + std::to_string(*book) + ".html");
    return Reply::ofJson(envelope("1", "", std::move(data)));
}

} // namespace

void registerBookService(MethodRegistry& registry) {
    const std::string service = "BookService.asmx/";
    // Holds what the four signed methods share; the keys name the parameters their handlers read.
    // The two methods without parameters are added directly and do not set isSigned.
    const auto signedMethod = [&](const char* method, std::vector<std::string> keys, MethodHandler handler) {
        registry.add(
            {.path = service + method, .field = "Student", .keys = std::move(keys), .isSigned = true},
            std::move(handler));
    };
    registry.add({.path = service + "GetBookType"}, getBookType);
    registry.add({.path = service + "GetBookIndex"}, getBookIndex);
    signedMethod("GetHotBookByPage", {"Page"}, getHotBookByPage);
    signedMethod("GetBookListByPage", {"ProID", "Page"}, getBookListByPage);
    signedMethod("GetShopingCartBookNum", {"StudentID"}, getShopingCartBookNum);
    signedMethod("GetBookDetails", {"BookID"}, getBookDetails);
}

} // namespace server
