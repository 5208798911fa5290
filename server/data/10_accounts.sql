-- Student accounts, third-party sign-ins bound to them and the text messages sent to them.

CREATE TABLE student (
    S_ID        INTEGER PRIMARY KEY,
    S_Name      TEXT UNIQUE,          -- sign-in name
    S_Telephone TEXT UNIQUE,          -- mobile number, also accepted as sign-in name
    S_Password  TEXT NOT NULL,
    S_RealName  TEXT NOT NULL DEFAULT '',
    S_Head      TEXT,                 -- avatar: an address relative to the site, or absolute
    S_RegTime   REAL NOT NULL DEFAULT 0
);

CREATE TABLE third_account (
    OpenID    TEXT NOT NULL,
    ThirdType TEXT NOT NULL,
    S_ID      INTEGER NOT NULL REFERENCES student (S_ID),
    BoundAt   REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (OpenID, ThirdType)
);

CREATE TABLE sms_message (
    id      INTEGER PRIMARY KEY,
    phone   TEXT NOT NULL,
    code    TEXT NOT NULL,
    purpose TEXT NOT NULL,
    sent_at REAL NOT NULL
);

INSERT INTO student (S_ID, S_Name, S_Telephone, S_Password, S_RealName, S_Head, S_RegTime) VALUES
    (10001, 'zhangsan',  '13800138000', '123456',   '张三',       'images/avatar/10001.png', 1704067200),
    (10002, 'lisi',      '13912345678', 'lisi2024', '李四',       'images/avatar/10002.png', 1706745600),
    (10003, 'wangfang',  '13700001111', 'wf888888', '王芳',       NULL,                      1709251200),
    (10004, 'zhaolei',   '15800002222', 'zl666666', '赵磊',       'images/avatar/10004.png', 1711929600),
    (10005, 'gongkaike', NULL,          'gk123456', '公开课学员', 'images/avatar/default.png', 1700000000);

INSERT INTO third_account (OpenID, ThirdType, S_ID, BoundAt) VALUES
    ('6F1A2B3C4D5E6F708192A3B4C5D6E7F8', 'QQ', 10002, 1706745600),
    ('2893017456', 'SINA', 10004, 1711929600);
