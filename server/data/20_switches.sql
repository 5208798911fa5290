-- The switches the application asks for at start and on the mine tab, and the newest version.

CREATE TABLE public_login (
    id     INTEGER PRIMARY KEY CHECK (id = 1),
    user   TEXT,
    pwd    TEXT,
    status TEXT
);

CREATE TABLE feature_switch (
    position     INTEGER PRIMARY KEY,
    ButtonName   TEXT,
    ButtonStatus TEXT
);

-- Settings whose value may be of any JSON type; the value column holds JSON text.
CREATE TABLE app_setting (
    name  TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

INSERT INTO public_login (id, user, pwd, status) VALUES (1, 'gongkaike', 'gk123456', '1');

INSERT INTO feature_switch (position, ButtonName, ButtonStatus) VALUES
    (0, '我的课程', '1'),
    (1, '我的题库', '1'),
    (2, '我的购物车', '1'),
    (3, '我的圈子', '1'),
    (4, '我的收藏', '1'),
    (5, '我的缓存', '1');

INSERT INTO app_setting (name, value) VALUES ('LastVersion', '"1.0.0"');
