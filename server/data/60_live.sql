-- Live classes by product line. Begin times are kept relative to the moment the server first served
-- its lives, so that the seeded lives stand in every stage (ahead, booked, on air, ended) whatever
-- clock the server runs on, and move through their stages as that clock goes on.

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
    LiveDownUrl   TEXT NOT NULL,
    time_form     INTEGER NOT NULL DEFAULT 0  -- 1: hour without a leading zero; 2: month and day too
);

CREATE TABLE live_book (
    S_ID      INTEGER NOT NULL,
    LiveID    INTEGER NOT NULL REFERENCES live (LiveID),
    booked_at REAL NOT NULL,
    PRIMARY KEY (S_ID, LiveID)
);

INSERT INTO live_line (ProID, ProName, position) VALUES
    (40, 'CFA', 1),
    (41, 'FRM', 2),
    (51, 'CMA', 4),
    (14, '证券从业', 5),
    (90, '银行从业', 6),
    (42, 'CFRM', 7),
    (60, '金融硕士', 8),
    (43, 'RFP', 9),
    (30, '中级经济师', 10),
    (31, '会计从业', 11),
    (15, '基金从业', 12);

INSERT INTO live_teacher (id, TeacherName, TeacherPic, TeacherProject, TeacherTeachingClass, TeacherSatisfaction, TeacherIntro) VALUES
    (1, '王建国', 'images/teacher/wjg.png', '证券从业', '1200', '98%', '金融学博士，从事证券从业培训十余年。'),
    (2, '李敏', 'images/teacher/lm.png', '证券从业', '860', '97%', '法学硕士，擅长法律法规类课程。'),
    (3, '陈雪', 'images/teacher/cx.png', '银行从业', '720', '97%', '曾任商业银行理财经理。'),
    (4, '刘畅', 'images/teacher/lc.png', 'CFA', '610', '98%', 'CFA、FRM双证持证人。'),
    (5, '孙丽', 'images/teacher/sl.png', '会计从业', '1500', '97%', '注册会计师，零基础课程口碑讲师。'),
    (6, '周明远', 'images/teacher/zmy.png', 'CFA', '980', '99%', 'CFA持证人，&nbsp;曾任证券公司研究所固定收益分析师，主讲CFA一级、二级固定收益与衍生品科目，授课条理清晰，善于用案例讲透公式背后的逻辑。'),
    (7, '郑晓岚', 'images/teacher/zxl.png', 'CPA', '2100', '98%', '注册会计师、税务师，&amp;高级会计师。十五年财会教学经验，主讲CPA会计、财管与税法，累计授课超过两千课时。擅长把复杂的准则拆成可以记住的步骤，配合大量真题演练，帮助学员建立完整的知识框架。课程讲解节奏明快，重点突出，学员评价“听得懂、记得住、用得上”。近年来专注于零基础学员的系统辅导，所带班级通过率连续多年高于全国平均水平。');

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

-- The lines the live screens page through: CFA fills three pages, CFRM has a single live (its detail
-- recommends nothing), FRM none at all. {site} in an introduction is the web site's address.
INSERT INTO live (LiveID, ProID, LiveTitle, LiveSummary, LivePic, teacher_id, begin_offset, duration, LivePrice, LiveMoney, capacity, base_bookings, LiveContent, LiveOnUrl, LivePastUrl, LiveDownUrl, time_form) VALUES
    (8031, 40, 'CFA一级固定收益&amp;衍生品速览', '一小时串讲固定收益核心公式。<br/>课后发放讲义。', 'images/live/8031.png', 6, 60, 3600, '0.00', '99.00', 300, 57, '<p>本场直播串讲CFA一级固定收益的核心公式：久期、凸性与收益率曲线。</p><p><img src="{site}images/live/8031_intro.png"></p><p>课后发放讲义，&nbsp;欢迎提前预约。</p>', 'live/on/8031.html', '', 'live/files/8031.html', 0),
    (8032, 40, 'CFA一级数量方法答疑直播', '时间价值与概率统计答疑。', 'images/live/8032.png', 4, -600, 5400, '0.00', '49.00', 200, 88, '<p>时间价值与概率统计答疑，现场解答学员提问。</p>', 'live/on/8032.html', '', 'live/files/8032.html', 0),
    (8033, 40, 'CFA一级财报分析精讲（回放）', '三大报表勾稽关系精讲。', 'images/live/8033.png', 6, -259200, 7200, '0.00', '79.00', 300, 240, '<p>三大报表之间的勾稽关系，一张图讲清楚。</p><p><img src="{site}images/live/8033_intro.png"></p><p>附：历年真题中的财报分析题型汇总。</p><p>回放长期有效。</p>', 'live/on/8033.html', 'live/replay/8033.html', 'live/files/8033.html', 0),
    (8034, 40, 'CFA一级经济学串讲', '宏观与微观经济学高频考点。', 'images/live/8034.png', 4, -432000, 3600, '0.00', '39.00', 300, 150, '<p>宏观与微观经济学高频考点串讲。</p>', 'live/on/8034.html', '', 'live/files/8034.html', 2),
    (8035, 40, 'CFA二级权益估值专题', '股利折现与自由现金流模型。', 'images/live/8035.png', 6, 176400, 7200, '39.00', '199.00', 150, 32, '<p>股利折现模型与自由现金流模型的比较与应用。</p>', 'live/on/8035.html', '', 'live/files/8035.html', 1),
    (8036, 40, 'CFA三级资产配置公开课', '个人与机构投资者的资产配置。', 'images/live/8036.png', 6, 518460, 7200, '0.00', '299.00', 500, 18, '<p>个人与机构投资者资产配置的框架与案例。</p>', 'live/on/8036.html', '', 'live/files/8036.html', 0),
    (8037, 51, 'CMA成本管理与内部控制专题', '成本计量与内部控制要点。', 'images/live/8037.png', 7, 345600, 7200, '19.90', '99.00', 400, 166, '<p>成本计量、差异分析与内部控制要点。</p><p><img src="{site}images/live/8037_intro.png"></p>', 'live/on/8037.html', '', 'live/files/8037.html', 1),
    (8038, 51, 'CMA战略财务规划回顾', '预算、预测与绩效管理。', 'images/live/8038.png', 4, -2332800, 5400, '0.00', '59.00', 200, 190, '<p>预算、预测与绩效管理要点回顾。</p>', 'live/on/8038.html', 'live/replay/8038.html', 'live/files/8038.html', 2),
    (8039, 42, 'CFRM风险管理框架入门', '金融风险管理的基本框架。', 'images/live/8039.png', 4, 518400, 5400, '0.00', '0.00', 300, 40, '<p>金融风险管理的基本框架与常用度量。</p>', 'live/on/8039.html', '', 'live/files/8039.html', 0),
    (8040, 60, '金融硕士431备考经验分享', '名校学长学姐的备考经验。', 'images/live/8040.png', 1, -1728000, 3600, '0.00', '0.00', 800, 512, '<p>名校学长学姐分享431金融学综合的备考经验。</p>', 'live/on/8040.html', '', 'live/files/8040.html', 3),
    (8041, 43, 'RFP理财规划案例分析', '家庭理财规划完整案例。', 'images/live/8041.png', 3, 691200, 5400, '9.90', '49.00', 200, 21, '<p>一个家庭理财规划的完整案例分析。</p>', 'live/on/8041.html', '', 'live/files/8041.html', 0),
    (8042, 30, '中级经济师金融专业导学', '教材框架与复习节奏。', 'images/live/8042.png', 3, 432000, 3600, '0.00', '0.00', 500, 77, '<p>中级经济师金融专业的教材框架与复习节奏。</p>', 'live/on/8042.html', '', 'live/files/8042.html', 1),
    (8043, 15, '基金从业法律法规冲刺', '考前一周法规冲刺。', 'images/live/8043.png', 2, -1200, 7200, '0.00', '29.00', 300, 260, '<p>考前一周法律法规冲刺串讲。</p>', 'live/on/8043.html', '', 'live/files/8043.html', 0);

INSERT INTO live_book (S_ID, LiveID, booked_at) VALUES
    (10001, 8002, 1717200000),
    (10001, 8004, 1717000000),
    (10001, 8037, 1717300000);
