// ClassService.asmx, the shop: the cart with its course and book entries, orders made from the
// cart or bought at once, their confirmation and payment, and the student's delivery addresses
// (one of them the default at a time).
#include "methods/CatalogueSupport.h"
#include "platform/core/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace server {

namespace {

using catalogue::envelope;
using catalogue::Json;

// Books below this amount (in cents) travel at the student's cost.
constexpr long long kFreeDeliveryFrom = 9900;
// A flat amount in cents (10.00) for the whole order, however many books it holds.
constexpr long long kFreight = 1000;

// What the cart and the orders need to know of a product, whichever table it comes from. The price
// is the listed text and not cents, so it has to go through catalogue::cents before reckoning;
// createOrder copies these values into order_item.
struct Product {
    std::string type; // "class" or "book"
    long long id = 0;
    std::string code;
    std::string name;
    std::string image;
    std::string price;
};

// Looks a product up in the table its type names. Anything but "class" falls to the book query, so
// callers have to pass "class" or "book". Both queries select code, name, image and price in that
// order, because the same four columns fill the Product.
std::optional<Product> findProduct(Database& db, const std::string& type, long long id) {
    auto row = db.prepare(
        type == "class"
            ? "SELECT t.ProductCode, c.C_Name || '（' || t.type_name || '）', c.ClassPic, "
              "t.ClassTypeSalePrice "
              "  FROM class_type t JOIN catalogue_course c ON c.C_ID = t.course_id WHERE t.ClassTypeID = ?"
            : "SELECT ProductCode, BookTitle, BookPic, BookSalePrice FROM book WHERE BookID = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return Product{type, id, row.text(0), row.text(1), row.text(2), row.text(3)};
}

// Ids sent comma-joined in one value ("30001,30003"); pieces that are no id are skipped.
std::vector<long long> idList(const std::string& text) {
    std::vector<long long> ids;
    std::size_t start = 0;
    // The last piece has no comma after it: find gives npos, min cuts that to text.size(), and
    // start then becomes size + 1, which ends the loop. An empty text goes round once with an
    // empty piece.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        if (const auto id = parseId(text.substr(start, end - start))) ids.push_back(*id);
        start = end + 1;
    }
    return ids;
}

// What count pieces at a listed price cost, to the cent.
std::string lineMoney(const std::string& price, long long count) {
    // "12.5" three times is 1250 * 3 = 3750 cents, so "37.50". A price that cents cannot read
    // counts as 0.
    return catalogue::money(catalogue::cents(price).value_or(0) * count);
}

// ---------------------------------------------------------------- the cart

// What one cart entry costs: a single copy at its price as the school lists it ("30", "128.50"),
// several copies as their sum with two decimals.
std::string entryMoney(const Statement& row, int price, long long count) {
    // price is the column index of the listed price in row, not an amount.
    return count == 1 ? row.text(price) : lineMoney(row.text(price), count);
}

// Answers [] for an empty cart, else an array of one object that holds the class entries and the
// book entries apart.
Reply getShoppingCartArr(const RequestContext& context) {
    auto reply = Json::array();
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    // The product type stands in the join conditions, so a class type and a book with the same id
    // are not mixed up. An entry fills the columns of its own kind, and the others are NULL.
    auto row = context.db.prepare(
        "SELECT e.ShopingCartID, e.product_type, e.num, c.C_Name, t.ClassTypeStudyTime, t.ClassTypeEndTime, "
        "       t.type_name, t.area_name || ' ' || t.area_child, t.ClassTypePrice, t.ClassTypeSalePrice, "
        "       b.BookTitle, b.BookAuthor, b.BookOnSaleDate, b.BookPrice, b.BookSalePrice "
        "  FROM cart_entry e "
        "  LEFT JOIN class_type t ON e.product_type = 'class' AND t.ClassTypeID = e.product_id "
        "  LEFT JOIN catalogue_course c ON c.C_ID = t.course_id "
        "  LEFT JOIN book b ON e.product_type = 'book' AND b.BookID = e.product_id "
        " WHERE e.S_ID = ? ORDER BY e.added_at, e.ShopingCartID");
    row.bind(1, user);
    auto classes = Json::array();
    auto books = Json::array();
    while (row.step()) {
        const long long count = row.integer(2);
        // Column 3 is the course name and column 10 the book title; a NULL there means that the
        // product behind the entry was not found, and the entry is left out of the reply.
        if (row.text(1) == "class" && !row.isNull(3)) {
            classes.push_back({{"ShopingCartID", row.text(0)},
                               {"ShopingCartClassName", row.text(3)},
                               {"ShopingCartClassTime", row.text(4)},
                               {"ShopingCartClassValidity", row.text(5)},
                               {"ShopingCartClassType", row.text(6)},
                               {"ShopingCartClassArea", row.text(7)},
                               {"ShopingCartClassPrice", row.text(8)},
                               {"ShopingCartClassMoney", entryMoney(row, 9, count)}});
        } else if (row.text(1) == "book" && !row.isNull(10)) {
            books.push_back({{"ShopingCartIDB", row.text(0)},
                             {"ShopingCartBookName", row.text(10)},
                             {"ShopingCartBookAuthor", row.text(11)},
                             {"ShopingCartBookPublicDate", row.text(12)},
                             {"ShopingCartBookPrice", row.text(13)},
                             {"ShopingCartBookMoney", entryMoney(row, 14, count)}});
        }
    }
    // Without this an empty cart would answer an object with two nulls instead of an empty array.
    if (classes.empty() && books.empty()) return Reply::ofJson(reply);
    Json content;
    // A kind without entries is sent as null and not as an empty array.
    content["ShopingCartClass"] = classes.empty() ? Json(nullptr) : std::move(classes);
    content["ShopingCartBook"] = books.empty() ? Json(nullptr) : std::move(books);
    reply.push_back(std::move(content));
    return Reply::ofJson(reply);
}

// ProductType "C" puts a book into the cart, "K" a class type. A product already in the cart is
// refused with "2", a count of none with "0" (nothing is stored).
Reply addToShoppingCart(const RequestContext& context) {
    // Refuses in a fixed order: unknown student, unknown product, a count below one, and last a
    // product already in the cart. An added entry keeps its count; a second call does not raise
    // it.
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("-1", "请先登录"));
    const std::string& typeCode = context.param("ProductType");
    // Another code leaves type empty, and the check below then refuses it before findProduct,
    // which would take it for a book.
    const std::string type = typeCode == "C" ? "book" : typeCode == "K" ? "class" : "";
    const auto id = parseId(context.param("ProductID"));
    if (type.empty() || !id || !findProduct(context.db, type, *id))
        return Reply::ofJson(envelope("-1", "商品不存在"));
    const std::string& countText = context.param("ProductNum");
    // A text with a leading minus becomes 0 and is refused below, while one that cannot be read as
    // a number counts as one copy: "-3" gives 0, "3" gives 3.
    const long long count = countText.starts_with('-') ? 0 : parseId(countText).value_or(1);
    if (count < 1) return Reply::ofJson(envelope("0", "请选择购买数量"));
    std::string state = "1";
    // The look for the product and the insert share a transaction, so that both work on the same
    // state of the cart.
    context.db.transaction([&] {
        auto present = context.db.prepare(
            "SELECT 1 FROM cart_entry WHERE S_ID = ? AND product_type = ? AND product_id = ?");
        present.bind(1, *user).bind(2, type).bind(3, *id);
        if (present.step()) {
            state = "2";
            // Leaves the lambda and not the method; the transaction ends without a write, and
            // state "2" picks the reply after it.
            return;
        }
        auto add = context.db.prepare(
            "INSERT INTO cart_entry (S_ID, product_type, product_id, num, added_at) VALUES (?, ?, ?, ?, ?)");
        add.bind(1, *user).bind(2, type).bind(3, *id).bind(4, count).bind(5, context.now).run();
    });
    return Reply::ofJson(state == "2" ? envelope("2", "该商品已在购物车中")
                                      : envelope("1", "加入购物车成功"));
}

// Removes the listed entries and answers "1" as soon as one of them was there, even if others were
// not.
Reply deleteShoppingCart(const RequestContext& context) {
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    int removed = 0;
    context.db.transaction([&] {
        // The condition on S_ID leaves an entry id of another student's cart untouched, and it
        // adds nothing to removed.
        auto remove = context.db.prepare("DELETE FROM cart_entry WHERE S_ID = ? AND ShopingCartID = ?");
        for (long long id : idList(context.param("ShopingCartID"))) {
            // A SQLite statement that has been stepped takes new values only after a reset; here
            // one prepared statement serves the whole list.
            remove.reset();
            remove.bind(1, user).bind(2, id).run();
            removed += context.db.changes();
        }
    });
    return Reply::ofJson(removed ? envelope("1", "删除成功") : envelope("0", "购物车中没有这些商品"));
}

// ---------------------------------------------------------------- orders

// What an order's products cost, and the freight of its books, in cents.
struct OrderTotals {
    long long goods = 0;
    long long freight = 0;
};

// Reckons from the stored order_item rows, so createOrder has to insert the items before it calls
// this. Courses count towards goods but not towards the amount that makes delivery free.
OrderTotals orderTotals(Database& db, long long order) {
    auto item = db.prepare("SELECT product_type, ProductPrice, ProductNum FROM order_item WHERE OrderID = ?");
    item.bind(1, order);
    OrderTotals totals;
    long long books = 0;
    // Kept apart from the books amount, so that an order without books, whose amount is also 0, is
    // not charged freight.
    bool delivered = false;
    while (item.step()) {
        const long long line = catalogue::cents(item.text(1)).value_or(0) * item.integer(2);
        totals.goods += line;
        if (item.text(0) == "book") {
            books += line;
            delivered = true;
        }
    }
    // Two books at 30 make 6000 cents, below 9900, so 1000 freight is added; books for exactly
    // 9900 travel free. A course for 500 beside one book at 30 still leaves freight to pay.
    totals.freight = delivered && books < kFreeDeliveryFrom ? kFreight : 0;
    return totals;
}

// Creates an unpaid order of the products (with their counts) and answers its id.
long long createOrder(const RequestContext& context, long long user,
                      const std::vector<std::pair<Product, long long>>& items) {
    // Writes the order in several statements: the row, its number, its items and its amounts.
    // Callers run this inside a transaction, else a failure midway could leave an order without
    // number or amounts. OrderNum starts empty because it contains the id, which exists only after
    // this insert.
    auto order = context.db.prepare(
        "INSERT INTO shop_order (S_ID, OrderNum, OrderDate, SystemName) VALUES (?, '', ?, ?)");
    order.bind(1, user).bind(2, context.now).bind(3, context.param("SystemName")).run();
    // Has to be read before the items are inserted, since those inserts change the last id.
    const long long id = context.db.lastInsertId();
    char suffix[16];
    // The last four digits of the id, padded with zeros: 7 gives "0007", 12345 gives "2345".
    std::snprintf(suffix, sizeof suffix, "%04lld", id % 10000);
    auto number = context.db.prepare("UPDATE shop_order SET OrderNum = ? WHERE OrderID = ?");
    // The number is VT, 14 digits of China time and the four of the suffix, 20 characters in all.
    // Orders made in the same second differ by their suffix as long as their ids do not lie a
    // multiple of 10000 apart.
    number.bind(1, "VT" + catalogue::chinaTime(context.now, "%Y%m%d%H%M%S") + suffix).bind(2, id).run();
    auto item = context.db.prepare("INSERT INTO order_item (OrderID, product_type, ProductID, ProductCode, "
                                   "ProductName, ProductImg, ProductPrice, "
                                   "ProductNum, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Positions run from 1 in the order of items; the order's replies sort by them, and
    // confirmOrder names the order after the first.
    long long position = 0;
    for (const auto& [product, count] : items) {
        item.reset();
        item.bind(1, id)
            .bind(2, product.type)
            .bind(3, product.id)
            .bind(4, product.code)
            .bind(5, product.name);
        item.bind(6, product.image).bind(7, product.price).bind(8, count).bind(9, ++position).run();
    }
    // The amounts are the order's own from now on, whatever the prices do later.
    const OrderTotals totals = orderTotals(context.db, id);
    auto amounts = context.db.prepare(
        "UPDATE shop_order SET OrderMoney = ?, OrderFreight = ?, OrderRealMoney = ? WHERE OrderID = ?");
    // Stored as text with two decimals, as the replies send it: goods of 6000 and freight of 1000
    // give "60.00", "10.00" and "70.00".
    amounts.bind(1, catalogue::money(totals.goods))
        .bind(2, catalogue::money(totals.freight))
        .bind(3, catalogue::money(totals.goods + totals.freight))
        .bind(4, id)
        .run();
    return id;
}

// Turns the chosen cart entries into one order and takes them out of the cart. Entries that cannot
// be ordered are passed over, and the rest still make an order.
Reply submitOrders(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("-1", "请先登录"));
    // Stays 0 when no entry could be ordered, which selects the failure reply at the end.
    long long orderId = 0;
    context.db.transaction([&] {
        std::vector<std::pair<Product, long long>> items;
        std::vector<long long> entries;
        // Only the student's own book entries are ordered here; courses are bought on their detail.
        auto entry = context.db.prepare("SELECT product_type, product_id, num FROM cart_entry "
                                        "WHERE S_ID = ? AND ShopingCartID = ? AND product_type = 'book'");
        for (long long id : idList(context.param("ShopingCartID"))) {
            entry.reset();
            entry.bind(1, *user).bind(2, id);
            if (!entry.step()) continue;
            // The product is looked up afresh, so the order takes the price listed now and not the
            // one from when the entry was added.
            if (auto product = findProduct(context.db, entry.text(0), entry.integer(1))) {
                items.emplace_back(*product, entry.integer(2));
                // Remembers just the entries that became items, so that those passed over stay in
                // the cart.
                entries.push_back(id);
            }
        }
        // Returns before createOrder, so no order without items is made.
        if (items.empty()) return;
        orderId = createOrder(context, *user, items);
        // The S_ID is not needed here: entries holds ids that the query above found in this
        // student's cart. Removing them in the order's transaction keeps order and cart in step.
        auto remove = context.db.prepare("DELETE FROM cart_entry WHERE ShopingCartID = ?");
        for (long long id : entries) {
            remove.reset();
            remove.bind(1, id).run();
        }
    });
    // On success ResultState carries the new order's id instead of "1"; the client tells failure
    // by "-1".
    return Reply::ofJson(orderId ? envelope(std::to_string(orderId), "下单成功")
                                 : envelope("-1", "下单失败"));
}

// Buy now: "bookID.count" from the book screens, a bare class type id from the course detail. A
// count that is no positive number makes no order.
Reply submitBuy(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("-1", "请先登录"));
    const std::string& productText = context.param("ProductID");
    // The dot decides the kind: "12.3" is three copies of book 12, while "12" is class type 12,
    // taken once.
    const std::size_t dot = productText.find('.');
    std::optional<Product> product;
    long long count = 1;
    if (dot == std::string::npos) {
        if (const auto id = parseId(productText)) product = findProduct(context.db, "class", *id);
    } else if (const auto id = parseId(productText.substr(0, dot))) {
        product = findProduct(context.db, "book", *id);
        // Here a count that cannot be read becomes 0 and is refused, unlike in the cart, where it
        // becomes 1.
        count = parseId(productText.substr(dot + 1)).value_or(0);
        if (count < 1) return Reply::ofJson(envelope("-1", "请选择购买数量"));
    }
    // Reached with no product both for an id that cannot be read and for one that is not in the
    // table.
    if (!product) return Reply::ofJson(envelope("-1", "商品不存在"));
    long long orderId = 0;
    // createOrder relies on its caller for the transaction, even for a single item.
    context.db.transaction([&] { orderId = createOrder(context, *user, {{*product, count}}); });
    return Reply::ofJson(envelope(std::to_string(orderId), "下单成功"));
}

// Reads an order id from the request and gives it back just when that order belongs to user. The
// methods that show, confirm or address an order by its id go through this first, as their later
// statements ask for OrderID alone.
std::optional<long long> studentOrder(const RequestContext& context, long long user,
                                      const std::string& idText) {
    const auto id = parseId(idText);
    if (!id) return std::nullopt;
    auto row = context.db.prepare("SELECT 1 FROM shop_order WHERE OrderID = ? AND S_ID = ?");
    row.bind(1, *id).bind(2, user);
    if (!row.step()) return std::nullopt;
    return id;
}

// The counterpart of studentOrder for addresses: callers check here before they change, delete or
// attach an address by its id.
bool studentAddress(Database& db, long long user, long long address) {
    auto row = db.prepare("SELECT 1 FROM delivery_address WHERE AddressID = ? AND S_ID = ?");
    row.bind(1, address).bind(2, user);
    return row.step();
}

// Answers one order for review as an array of one object, or [] when the order is not the
// student's.
Reply getSingleShoppingOrder(const RequestContext& context) {
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    const auto order = studentOrder(context, user, context.param("OrderID"));
    if (!order) return Reply::ofJson(Json::array());
    // An order without an address of the student's (none set yet, or the one set since deleted) shows
    // his default address, else his first: the review then offers the address he has just added.
    auto head = context.db.prepare(
        "SELECT o.OrderNum, a.AddressID, a.SetName, a.SetTel, a.SetAddress, a.SetMail, o.OrderMoney, "
        "o.OrderFreight, o.OrderRealMoney FROM shop_order o "
        "LEFT JOIN delivery_address a ON a.AddressID = COALESCE("
        "(SELECT AddressID FROM delivery_address WHERE AddressID = o.address_id AND S_ID = o.S_ID), "
        "(SELECT AddressID FROM delivery_address WHERE S_ID = o.S_ID "
        "ORDER BY SetDefault = '1' DESC, AddressID LIMIT 1)) WHERE o.OrderID = ?");
    head.bind(1, *order);
    // The result needs no check: studentOrder has just found the order, and the LEFT JOIN keeps
    // its row even when the student has no address.
    head.step();
    auto products = Json::array();
    auto item =
        context.db.prepare("SELECT ProductCode, ProductName, ProductPrice, ProductNum FROM order_item "
                           "WHERE OrderID = ? ORDER BY position");
    item.bind(1, *order);
    while (item.step())
        products.push_back({{"ProductCode", item.text(0)},
                            {"ProductName", item.text(1)},
                            {"ProductPrice", item.text(2)},
                            {"ProductNum", item.text(3)},
                            {"ProductMoney", lineMoney(item.text(2), item.integer(3))}});
    // Stays {} for a student without addresses, so OrderAddressInfo is an object in both cases.
    Json address = Json::object();
    if (!head.isNull(1)) {
        address["OrderAddressID"] = head.text(1);
        address["OrderAccName"] = head.text(2);
        address["OrderAccTel"] = head.text(3);
        address["OrderAccAddress"] = head.text(4);
        address["OrderAccEmail"] = head.text(5);
    }
    Json entry;
    entry["OrderID"] = std::to_string(*order);
    entry["OrderNum"] = head.text(0);
    entry["OrderProducts"] = std::move(products);
    // The amounts are those stored by createOrder and are not reckoned again from the items.
    entry["OrderMoney"] = head.text(6);
    entry["OrderFreight"] = head.text(7);
    entry["OrderRealMoney"] = head.text(8);
    entry["OrderAddressInfo"] = std::move(address);
    return Reply::ofJson(Json::array({entry}));
}

// Lists the student's orders, the latest first, with the items of each read by a second statement.
Reply getAllShoppingOrder(const RequestContext& context) {
    auto rows = Json::array();
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    auto order = context.db.prepare("SELECT OrderID, OrderNum, OrderDate, OrderPayStatus, OrderRealMoney "
                                    "FROM shop_order "
                                    "WHERE S_ID = ? ORDER BY OrderDate DESC, OrderID DESC");
    order.bind(1, user);
    // Prepared once before the loop, then reset and bound again for each order.
    auto item = context.db.prepare("SELECT ProductName, ProductImg, ProductPrice, ProductCode, ProductID "
                                   "FROM order_item WHERE OrderID = ? ORDER BY position");
    while (order.step()) {
        auto products = Json::array();
        item.reset();
        item.bind(1, order.integer(0));
        while (item.step())
            products.push_back({{"ProductName", item.text(0)},
                                {"ProductImg", siteAddress(context, item.text(1))},
                                // The list shows it after "单价:", one piece's price; the detail
                                // carries the line's amount under the same key.
                                {"ProductMoney", item.text(2)},
                                {"ProductCode", item.text(3)},
                                {"ProductID", item.text(4)}});
        Json entry;
        entry["OrderID"] = order.text(0);
        entry["OrderNum"] = order.text(1);
        // OrderDate is stored as seconds since 1970, hence real and the conversion.
        entry["OrderDate"] = catalogue::chinaTime(order.real(2), "%Y-%m-%d %H:%M:%S");
        // In this list OrderMoney carries OrderRealMoney, freight included; in
        // getSingleShoppingOrder the same key carries the goods alone.
        entry["OrderMoney"] = order.text(4);
        entry["OrderPayStatus"] = order.text(3);
        entry["OrderProducts"] = std::move(products);
        rows.push_back(std::move(entry));
    }
    return Reply::ofJson(rows);
}

// Confirms an order with its delivery address and answers the order as the payment needs it.
Reply confirmOrder(const RequestContext& context) {
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    const auto order = studentOrder(context, user, context.param("OrderID"));
    if (!order) return Reply::ofJson(Json::array());
    // The address is optional: without an id, or with one that is not the student's, the order is
    // still confirmed and keeps the address it had.
    const auto address = parseId(context.param("AddressID"));
    context.db.transaction([&] {
        auto confirm = context.db.prepare("UPDATE shop_order SET confirmed = 1 WHERE OrderID = ?");
        confirm.bind(1, *order).run();
        if (address && studentAddress(context.db, user, *address)) {
            auto set = context.db.prepare("UPDATE shop_order SET address_id = ? WHERE OrderID = ?");
            set.bind(1, *address).bind(2, *order).run();
        }
    });
    auto row = context.db.prepare(
        "SELECT o.OrderNum, (SELECT ProductName FROM order_item i WHERE i.OrderID = o.OrderID "
        "ORDER BY position LIMIT 1), (SELECT COUNT(*) FROM order_item i "
        "WHERE i.OrderID = o.OrderID), o.OrderRealMoney FROM shop_order o WHERE o.OrderID = ?");
    row.bind(1, *order);
    row.step();
    std::string description = row.text(1);
    // Counts item rows and not copies: three different books give the first name followed by
    // 等3件商品, while five copies of one book give just its name.
    if (row.integer(2) > 1) description += "等" + row.text(2) + "件商品";
    Json entry;
    entry["OrderID"] = std::to_string(*order);
    entry["OrderNum"] = row.text(0);
    entry["OrderDescription"] = description;
    entry["OrderRealMoney"] = row.text(3);
    return Reply::ofJson(Json::array({entry}));
}

// Attaches an address to an order when both belong to the student. One reply covers a bad id and a
// foreign order or address alike.
Reply setOrderAddress(const RequestContext& context) {
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    const auto order = studentOrder(context, user, context.param("OrderID"));
    const auto address = parseId(context.param("AddressID"));
    // The tests for empty come first, so *address is read only when there is a value.
    if (!order || !address || !studentAddress(context.db, user, *address))
        return Reply::ofJson(envelope("0", "地址或订单不存在"));
    context.db.transaction([&] {
        auto set = context.db.prepare("UPDATE shop_order SET address_id = ? WHERE OrderID = ?");
        set.bind(1, *address).bind(2, *order).run();
    });
    return Reply::ofJson(envelope("1", "设置成功"));
}

// The client's word that an order is paid: only the provider's verified notice pays an order, so this
// answers "1" for an order paid so, else "0" and the order stays as it is.
Reply setOrderOKByOrderNum(const RequestContext& context) {
    // Reads the stored status and writes nothing to the order, so calling it again does no harm.
    auto order = context.db.prepare("SELECT OrderPayStatus FROM shop_order WHERE OrderNum = ?");
    order.bind(1, context.param("OrderNum"));
    if (!order.step()) return Reply::ofJson(envelope("0", "订单不存在"));
    if (order.text(0) != "paid") {
        // The number is text from the request, so it passes through core::printable before it
        // reaches the log.
        std::fprintf(stderr, "veltaro-server: order %s not paid by the provider\n",
                     core::printable(context.param("OrderNum"), 64).c_str());
        return Reply::ofJson(envelope("0", "订单未支付"));
    }
    return Reply::ofJson(envelope("1", "支付成功"));
}

// ---------------------------------------------------------------- delivery addresses

Reply getShoppingAddress(const RequestContext& context) {
    // SetDefault is the text '1' or '0', so sorting it downwards puts the default address first
    // and the others after it by id.
    auto rows = Json::array();
    auto row =
        context.db.prepare("SELECT AddressID, SetName, SetTel, SetAddress, SetMail, SetPostcode, SetDefault "
                           "FROM delivery_address WHERE S_ID = ? ORDER BY SetDefault DESC, AddressID");
    row.bind(1, parseId(context.param("StudentID")).value_or(-1));
    while (row.step())
        rows.push_back({{"AddressID", row.text(0)},
                        {"SetName", row.text(1)},
                        {"SetTel", row.text(2)},
                        {"SetAddress", row.text(3)},
                        {"SetMail", row.text(4)},
                        {"SetPostcode", row.text(5)},
                        {"SetDefault", row.text(6)}});
    return Reply::ofJson(rows);
}

// Makes `address` the student's one default.
void makeDefault(Database& db, long long user, long long address) {
    // One UPDATE sets the chosen row to '1' and the student's others to '0', so there is no step
    // with two defaults. An address of someone else would leave the student with none; callers
    // therefore pass an id already known to be the student's.
    auto clear =
        db.prepare("UPDATE delivery_address SET SetDefault = CASE WHEN AddressID = ? THEN '1' ELSE '0' END "
                   "WHERE S_ID = ?");
    clear.bind(1, address).bind(2, user).run();
}

// A student with addresses keeps a default: the oldest when none is left.
void keepDefault(Database& db, long long user) {
    // To be called after a change that may leave no default, in the same transaction; it does
    // nothing while one is set.
    auto any = db.prepare("SELECT 1 FROM delivery_address WHERE S_ID = ? AND SetDefault = '1'");
    any.bind(1, user);
    if (any.step()) return;
    auto oldest = db.prepare("SELECT MIN(AddressID) FROM delivery_address WHERE S_ID = ?");
    oldest.bind(1, user);
    // MIN over no rows still gives one row, holding NULL, so it is isNull that tells a student
    // without addresses. The lowest id counts as the oldest.
    if (oldest.step() && !oldest.isNull(0)) makeDefault(db, user, oldest.integer(0));
}

// Gives the message for the first required field that is missing, or nothing when the address can
// be stored. The text "(null)" is what some formatting functions, Foundation's among them, print
// for a missing string, so it counts as blank. Mail and postcode are not required.
std::optional<std::string> addressRefusal(const RequestContext& context) {
    if (context.param("SetName").empty() || context.param("SetName") == "(null)") return "请填写收货人";
    if (context.param("SetTel").empty() || context.param("SetTel") == "(null)") return "请填写手机号码";
    if (context.param("SetAddress").empty() || context.param("SetAddress") == "(null)")
        return "请填写详细地址";
    return std::nullopt;
}

// Stores a new address and settles the default in the same transaction. Unlike the methods that
// work on an existing address, it has no row to prove the student by, so it asks
// catalogue::studentId.
Reply addShoppingAddress(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("0", "请先登录"));
    if (const auto refusal = addressRefusal(context)) return Reply::ofJson(envelope("0", *refusal));
    context.db.transaction([&] {
        auto add =
            context.db.prepare("INSERT INTO delivery_address (S_ID, SetName, SetTel, SetMail, SetAddress, "
                               "SetPostcode, SetDefault) VALUES (?, ?, ?, ?, ?, ?, '0')");
        add.bind(1, *user).bind(2, context.param("SetName")).bind(3, context.param("SetTel"));
        add.bind(4, context.param("SetMail"))
            .bind(5, context.param("SetAddress"))
            .bind(6, context.param("SetPostcode"));
        add.run();
        // The row goes in with SetDefault '0', and its id is needed before makeDefault can pick it
        // out.
        const long long id = context.db.lastInsertId();
        if (context.param("SetDefault") == "1") makeDefault(context.db, *user, id);
        // Makes a student's first address the default even when the request did not ask for it.
        keepDefault(context.db, *user);
    });
    return Reply::ofJson(envelope("1", "保存成功"));
}

// Overwrites the fields of an address after checking the owner and then the required fields, with
// the same rules as for a new one.
Reply editShoppingAddress(const RequestContext& context) {
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    const auto address = parseId(context.param("AddressID"));
    if (!address || !studentAddress(context.db, user, *address))
        return Reply::ofJson(envelope("0", "地址不存在"));
    if (const auto refusal = addressRefusal(context)) return Reply::ofJson(envelope("0", *refusal));
    context.db.transaction([&] {
        auto edit = context.db.prepare(
            "UPDATE delivery_address SET SetName = ?, SetTel = ?, SetMail = ?, SetAddress = ?, "
            "SetPostcode = ? WHERE AddressID = ?");
        edit.bind(1, context.param("SetName"))
            .bind(2, context.param("SetTel"))
            .bind(3, context.param("SetMail"));
        edit.bind(4, context.param("SetAddress"))
            .bind(5, context.param("SetPostcode"))
            .bind(6, *address)
            .run();
        // A value other than "1" changes nothing, so the default cannot be taken away here; it
        // moves when another address is made the default.
        if (context.param("SetDefault") == "1") makeDefault(context.db, user, *address);
    });
    return Reply::ofJson(envelope("1", "保存成功"));
}

// Deletes an address and passes the default on if it was the one deleted. An order that still
// holds the deleted id then shows the default address, as getSingleShoppingOrder looks for a
// replacement.
Reply deleteShoppingAddress(const RequestContext& context) {
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    const auto address = parseId(context.param("AddressID"));
    if (!address || !studentAddress(context.db, user, *address))
        return Reply::ofJson(envelope("0", "地址不存在"));
    context.db.transaction([&] {
        auto remove = context.db.prepare("DELETE FROM delivery_address WHERE AddressID = ?");
        remove.bind(1, *address).run();
        // Has to follow the delete, else the row about to go would still count as the default.
        keepDefault(context.db, user);
    });
    return Reply::ofJson(envelope("1", "删除成功"));
}

// Moves the default to an address of the student; choosing the present default again leaves things
// as they are.
Reply setShoppingAddressDefault(const RequestContext& context) {
    const long long user = parseId(context.param("StudentID")).value_or(-1);
    const auto address = parseId(context.param("AddressID"));
    if (!address || !studentAddress(context.db, user, *address))
        return Reply::ofJson(envelope("0", "地址不存在"));
    context.db.transaction([&] { makeDefault(context.db, user, *address); });
    return Reply::ofJson(envelope("1", "设置成功"));
}

} // namespace

// Defined here beside the orders although the header declares it for other services. It reads the
// amount fixed when the order was made, so later price changes do not alter it.
std::optional<std::string> catalogue::orderRealMoney(Database& db, const std::string& orderNum) {
    auto order = db.prepare("SELECT OrderRealMoney FROM shop_order WHERE OrderNum = ?");
    order.bind(1, orderNum);
    if (!order.step()) return std::nullopt;
    return order.text(0);
}

void registerClassServiceShop(MethodRegistry& registry) {
    const std::string service = "ClassService.asmx/";
    // Registers a handler with the settings the shop's methods share: the field Student and
    // isSigned. The keys name the parameters read on the way through the handler.
    const auto signedMethod = [&](const char* method, std::vector<std::string> keys, MethodHandler handler) {
        registry.add(
            {.path = service + method, .field = "Student", .keys = std::move(keys), .isSigned = true},
            std::move(handler));
    };
    signedMethod("GetShoppingCartArr", {"StudentID"}, getShoppingCartArr);
    signedMethod("AddToShoppingCart", {"StudentID", "ProductID", "ProductNum", "ProductType"},
                 addToShoppingCart);
    signedMethod("DeleteShoppingCart", {"StudentID", "ShopingCartID"}, deleteShoppingCart);
    // SystemName is not read in submitOrders or submitBuy themselves but in createOrder, which
    // both of them call.
    signedMethod("SubmitOrders", {"StudentID", "ShopingCartID", "SystemName"}, submitOrders);
    signedMethod("SubmitBuy", {"StudentID", "ProductID", "SystemName"}, submitBuy);
    signedMethod("GetSingleShoppingOrder", {"StudentID", "OrderID"}, getSingleShoppingOrder);
    signedMethod("GetAllShoppingOrder", {"StudentID"}, getAllShoppingOrder);
    signedMethod("ConfirmOrder", {"StudentID", "OrderID", "AddressID"}, confirmOrder);
    signedMethod("SetOrderAddress", {"StudentID", "AddressID", "OrderID"}, setOrderAddress);
    signedMethod("SetOrderOKByOrderNum", {"OrderNum"}, setOrderOKByOrderNum);
    signedMethod("GetShoppingAddress", {"StudentID"}, getShoppingAddress);
    signedMethod("AddShoppingAddress",
                 {"StudentID", "SetName", "SetTel", "SetMail", "SetAddress", "SetPostcode", "SetDefault"},
                 addShoppingAddress);
    signedMethod(
        "EditShoppingAddress",
        {"StudentID", "AddressID", "SetName", "SetTel", "SetMail", "SetAddress", "SetDefault", "SetPostcode"},
        editShoppingAddress);
    signedMethod("DeleteShoppingAddress", {"StudentID", "AddressID"}, deleteShoppingAddress);
    signedMethod("SetShoppingAddressDefault", {"StudentID", "AddressID"}, setShoppingAddressDefault);
}

} // namespace server
