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

-- OrderPayStatus: 'wait' until paid, then 'paid'.
CREATE TABLE shop_order (
    OrderID        INTEGER PRIMARY KEY,
    S_ID           INTEGER NOT NULL,
    OrderNum       TEXT NOT NULL UNIQUE,
    OrderDate      REAL NOT NULL,
    SystemName     TEXT NOT NULL,
    OrderPayStatus TEXT NOT NULL DEFAULT 'wait',
    address_id     INTEGER,
    confirmed      INTEGER NOT NULL DEFAULT 0,
    paid_at        REAL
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

INSERT INTO shop_order (OrderID, S_ID, OrderNum, OrderDate, SystemName, OrderPayStatus, address_id, confirmed, paid_at) VALUES
    (50001, 10001, 'VT202405200930150001', 1716168615, '来自iOS', 'paid', 40001, 1, 1716168700),
    (50002, 10001, 'VT202406011015300002', 1717208130, '来自iOS', 'wait', NULL, 0, NULL);

INSERT INTO order_item (OrderID, product_type, ProductID, ProductCode, ProductName, ProductImg, ProductPrice, ProductNum, position) VALUES
    (50001, 'class', 61001, 'NL61001', '证券从业全科通关班（网络班）', 'images/course/6001.png', '1800.00', 1, 1),
    (50002, 'book', 20002, 'BK20002', '证券从业资格考试教材：证券市场基本法律法规', 'images/book/20002.png', '49.60', 1, 1),
    (50002, 'book', 20004, 'BK20004', '证券从业考点速记手册', 'images/book/20004.png', '22.40', 2, 2);
