-- Live classes by product line. Begin times are kept relative to the server's "now", so that the
-- seeded lives stand in every stage (ahead, booked, on air, ended) whatever clock the server runs on.

CREATE TABLE live_line (
    ProID    INTEGER PRIMARY KEY,
    ProName  TEXT NOT NULL,
    position INTEGER NOT NULL
);

CREATE TABLE live_teacher (
    id                   INTEGER PRIMARY KEY,
    TeacherName          TEXT NOT NULL,
    TeacherPic           TEXT NOT NULL,
    TeacherProject       TEXT NOT NULL,
    TeacherTeachingClass TEXT NOT NULL,
    TeacherSatisfaction  TEXT NOT NULL,
    TeacherIntro         TEXT NOT NULL
);

CREATE TABLE live (
    LiveID        INTEGER PRIMARY KEY,
    ProID         INTEGER NOT NULL REFERENCES live_line (ProID),
    LiveTitle     TEXT NOT NULL,
    LiveSummary   TEXT NOT NULL,
    LivePic       TEXT NOT NULL,
    teacher_id    INTEGER NOT NULL REFERENCES live_teacher (id),
    begin_offset  INTEGER NOT NULL,   -- seconds from the server's now to the start
    duration      INTEGER NOT NULL,   -- seconds
    LivePrice     TEXT NOT NULL,
    LiveMoney     TEXT NOT NULL,
    capacity      INTEGER NOT NULL,
    base_bookings INTEGER NOT NULL,   -- bookings made before this server's records
    LiveContent   TEXT NOT NULL,
    LiveOnUrl     TEXT NOT NULL,
    LivePastUrl   TEXT NOT NULL,      -- empty while there is no replay
    LiveDownUrl   TEXT NOT NULL
);

CREATE TABLE live_book (
    S_ID      INTEGER NOT NULL,
    LiveID    INTEGER NOT NULL REFERENCES live (LiveID),
    booked_at REAL NOT NULL,
    PRIMARY KEY (S_ID, LiveID)
);

INSERT INTO live_line (ProID, ProName, position) VALUES
    (14, '证券从业', 1),
    (90, '银行从业', 2),
    (40, 'CFA', 3),
    (30, '中级经济师', 4),
    (31, '会计从业', 5);

INSERT INTO live_teacher (id, TeacherName, TeacherPic, TeacherProject, TeacherTeachingClass, TeacherSatisfaction, TeacherIntro) VALUES
    (1, '王建国', 'images/teacher/wjg.png', '证券从业', '1200', '98%', '金融学博士，从事证券从业培训十余年。'),
    (2, '李敏', 'images/teacher/lm.png', '证券从业', '860', '97%', '法学硕士，擅长法律法规类课程。'),
    (3, '陈雪', 'images/teacher/cx.png', '银行从业', '720', '97%', '曾任商业银行理财经理。'),
    (4, '刘畅', 'images/teacher/lc.png', 'CFA', '610', '98%', 'CFA、FRM双证持证人。'),
    (5, '孙丽', 'images/teacher/sl.png', '会计从业', '1500', '97%', '注册会计师，零基础课程口碑讲师。');

INSERT INTO live (LiveID, ProID, LiveTitle, LiveSummary, LivePic, teacher_id, begin_offset, duration, LivePrice, LiveMoney, capacity, base_bookings, LiveContent, LiveOnUrl, LivePastUrl, LiveDownUrl) VALUES
    (8001, 14, '证券从业考前串讲：金融市场体系', '一小时梳理金融市场体系高频考点。', 'images/live/8001.png', 1, 241200, 7200, '0.00', '99.00', 500, 213, '<div><p>一小时梳理金融市场体系高频考点。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8001.html', '', 'live/files/8001.zip'),
    (8002, 14, '证券从业《法律法规》易错点精讲', '证券法、公司法易错点一网打尽。', 'images/live/8002.png', 2, 18000, 5400, '9.90', '49.00', 300, 188, '<div><p>证券法、公司法易错点一网打尽。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8002.html', '', 'live/files/8002.zip'),
    (8003, 14, '股票价值与价格专题直播', '股票估值方法与价格指数专题。', 'images/live/8003.png', 1, -1800, 7200, '0.00', '59.00', 800, 356, '<div><p>股票估值方法与价格指数专题。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8003.html', '', 'live/files/8003.zip'),
    (8004, 14, '证券从业真题解析（2023年9月）', '逐题解析2023年9月真题。', 'images/live/8004.png', 2, -259200, 7200, '0.00', '39.00', 500, 499, '<div><p>逐题解析2023年9月真题。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8004.html', 'live/replay/8004.html', 'live/files/8004.zip'),
    (8005, 14, '证券从业备考规划公开课', '零基础考生的两个月备考规划。', 'images/live/8005.png', 1, -864000, 3600, '0.00', '0.00', 1000, 642, '<div><p>零基础考生的两个月备考规划。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8005.html', '', 'live/files/8005.zip'),
    (8006, 90, '银行从业《个人理财》重点直播', '理财规划流程与投资规划重点。', 'images/live/8006.png', 3, 93600, 7200, '19.90', '69.00', 200, 87, '<div><p>理财规划流程与投资规划重点。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8006.html', '', 'live/files/8006.zip'),
    (8007, 90, '银行从业真题点评直播', '2023年银行从业真题点评。', 'images/live/8007.png', 3, -432000, 7200, '0.00', '29.00', 200, 200, '<div><p>2023年银行从业真题点评。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8007.html', 'live/replay/8007.html', 'live/files/8007.zip'),
    (8008, 40, 'CFA一级道德与职业标准', 'CFA道德部分核心准则讲解。', 'images/live/8008.png', 4, 604800, 7200, '0.00', '199.00', 100, 45, '<div><p>CFA道德部分核心准则讲解。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8008.html', '', 'live/files/8008.zip'),
    (8009, 40, 'CFA二级案例题解题技巧', '案例题的阅读与解题方法。', 'images/live/8009.png', 4, 266400, 7200, '29.00', '299.00', 1, 1, '<div><p>案例题的阅读与解题方法。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8009.html', '', 'live/files/8009.zip'),
    (8010, 31, '会计从业零基础第一课', '会计要素与会计等式入门。', 'images/live/8010.png', 5, -172800, 3600, '0.00', '0.00', 300, 120, '<div><p>会计要素与会计等式入门。</p><p>主讲：授课老师将结合真题讲解，欢迎准时参加。</p></div>', 'live/on/8010.html', 'live/replay/8010.html', 'live/files/8010.zip');

INSERT INTO live_book (S_ID, LiveID, booked_at) VALUES
    (10001, 8002, 1717200000),
    (10001, 8004, 1717000000);
