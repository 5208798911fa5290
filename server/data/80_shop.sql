-- Carts, orders and delivery addresses.

CREATE TABLE cart_entry (
    ShopingCartID INTEGER PRIMARY KEY,
    S_ID          INTEGER NOT NULL,
    product_type  TEXT NOT NULL,      -- 'class' (a class type) or 'book'
    product_id    INTEGER NOT NULL,
    num           INTEGER NOT NULL DEFAULT 1,
    added_at      REAL NOT NULL
);

CREATE TABLE delivery_address (
    AddressID   INTEGER PRIMARY KEY,
    S_ID        INTEGER NOT NULL,
    SetName     TEXT NOT NULL,
    SetTel      TEXT NOT NULL,
    SetMail     TEXT NOT NULL,
    SetAddress  TEXT NOT NULL,
    SetPostcode TEXT NOT NULL,
    SetDefault  TEXT NOT NULL DEFAULT '0'
);

-- OrderPayStatus: 'wait' until paid, then 'paid'. The amounts are decimal texts fixed when the order
-- is made (goods, freight, what is due), never binary fractions.
CREATE TABLE shop_order (
    OrderID        INTEGER PRIMARY KEY,
    S_ID           INTEGER NOT NULL,
    OrderNum       TEXT NOT NULL UNIQUE,
    OrderDate      REAL NOT NULL,
    SystemName     TEXT NOT NULL,
    OrderPayStatus TEXT NOT NULL DEFAULT 'wait',
    address_id     INTEGER,
    confirmed      INTEGER NOT NULL DEFAULT 0,
    paid_at        REAL,
    OrderMoney     TEXT NOT NULL DEFAULT '0.00',
    OrderFreight   TEXT NOT NULL DEFAULT '0.00',
    OrderRealMoney TEXT NOT NULL DEFAULT '0.00'
);

CREATE TABLE order_item (
    OrderID      INTEGER NOT NULL REFERENCES shop_order (OrderID),
    product_type TEXT NOT NULL,
    ProductID    INTEGER NOT NULL,
    ProductCode  TEXT NOT NULL,
    ProductName  TEXT NOT NULL,
    ProductImg   TEXT NOT NULL,
    ProductPrice TEXT NOT NULL,
    ProductNum   INTEGER NOT NULL,
    position     INTEGER NOT NULL
);

-- A short topic class sold on its own, mostly through the cart.
INSERT INTO class_type (ClassTypeID, course_id, type_name, area_name, area_child, ClassTypePrice, ClassTypeSalePrice, ClassTypeStudyTime, ClassTypeStartTime, ClassTypeEndTime, ClassTypeBuy, ProductCode, position) VALUES
    (61301, 6010, '专题课', '全国', '线上', '168.00', '128.50', '12', '2024-07-01', '2025-06-30', 'consult/class61301.html', 'NL61301', 6);

INSERT INTO cart_entry (ShopingCartID, S_ID, product_type, product_id, num, added_at) VALUES
    (30001, 10001, 'class', 61006, 1, 1717000000),
    (30005, 10001, 'class', 61301, 1, 1717000050),
    (30002, 10001, 'book', 20001, 1, 1717000100),
    (30003, 10001, 'book', 20003, 2, 1717000200),
    (30006, 10001, 'book', 20014, 1, 1717000250),
    (30004, 10002, 'book', 20008, 1, 1717000300);

INSERT INTO delivery_address (AddressID, S_ID, SetName, SetTel, SetMail, SetAddress, SetPostcode, SetDefault) VALUES
    (40001, 10001, '张三', '13800138000', 'zhangsan@example.com', '北京市海淀区中关村大街27号1203室', '100080', '1'),
    (40002, 10001, '张三', '13800138000', 'zhangsan@example.com', '上海市浦东新区世纪大道100号', '200120', '0'),
    (40003, 10002, '李四', '13912345678', 'lisi@example.com', '广州市天河区天河路208号', '510620', '1');

INSERT INTO shop_order (OrderID, S_ID, OrderNum, OrderDate, SystemName, OrderPayStatus, address_id, confirmed, paid_at, OrderMoney, OrderFreight, OrderRealMoney) VALUES
    (50001, 10001, 'VT202405200930150001', 1716168615, '来自iOS', 'paid', 40001, 1, 1716168700, '1800.00', '0.00', '1800.00'),
    (50002, 10001, 'VT202406011015300002', 1717208130, '来自iOS', 'wait', NULL, 0, NULL, '94.40', '10.00', '104.40'),
    (50003, 10001, 'VT202406021420080003', 1717309208, '来自iOS', 'wait', NULL, 0, NULL, '12.5', '0', '12.5'),
    (50004, 10001, 'VT202406031105450004', 1717383945, '来自iOS', 'wait', NULL, 0, NULL, '1234567.89', '0.00', '1234567.89'),
    (50005, 10001, 'VT202405281648220005', 1716886102, '来自iOS', 'paid', 40002, 1, 1716886200, '196.10', '10.00', '206.10');

INSERT INTO order_item (OrderID, product_type, ProductID, ProductCode, ProductName, ProductImg, ProductPrice, ProductNum, position) VALUES
    (50001, 'class', 61001, 'NL61001', '证券从业全科通关班（网络班）', 'images/course/6001.png', '1800.00', 1, 1),
    (50002, 'book', 20002, 'BK20002', '证券从业资格考试教材：证券市场基本法律法规', 'images/book/20002.png', '49.60', 1, 1),
    (50002, 'book', 20004, 'BK20004', '证券从业考点速记手册', 'images/book/20004.png', '22.40', 2, 2),
    (50003, 'class', 61301, 'NL61301', '会计从业零基础入门班（专题课）"限时体验"', 'images/course/6010.png', '12.5', 1, 1),
    (50004, 'class', 61001, 'NL61001', '机构团报：证券从业全科通关班（网络班）&amp;专属辅导', 'images/course/6001.png', '1234567.89', 1, 1),
    (50005, 'class', 61301, 'NL61301', '会计从业零基础入门班（专题课）', 'images/course/6010.png', '128.50', 1, 1),
    (50005, 'book', 20003, 'BK20003', '证券从业历年真题与全真模拟试卷<br>2024版', 'images/book/20003.png', '33.80', 2, 2);
