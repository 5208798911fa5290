-- The discovery side: banners, news, and the course catalogue with its class types (type, teaching
-- area and sub-area, each a product of its own) and teachers.

CREATE TABLE banner (
    id        INTEGER PRIMARY KEY,
    scope     INTEGER NOT NULL,     -- 0: the discovery home, else a category (project.CT_ID)
    BannerImg TEXT NOT NULL,        -- relative to the site, or absolute
    BannerUrl TEXT NOT NULL,
    position  INTEGER NOT NULL
);

CREATE TABLE news (
    InfoContentPKID    INTEGER PRIMARY KEY,
    category           INTEGER NOT NULL,   -- project.CT_ID of a top-level category
    InfoContentTitle   TEXT NOT NULL,
    InfoContentSummary TEXT NOT NULL,
    InfoContentTime    TEXT NOT NULL,      -- yyyy-MM-dd HH:mm:ss
    InfoContentImgUrl  TEXT NOT NULL,
    InfoContentContent TEXT NOT NULL,      -- HTML
    InfoContentUrl     TEXT NOT NULL
);

CREATE TABLE catalogue_course (
    C_ID               INTEGER PRIMARY KEY,
    CT_ID              INTEGER NOT NULL,   -- the category (top level or below)
    C_Name             TEXT NOT NULL,
    ClassPic           TEXT NOT NULL,
    Teachers           TEXT NOT NULL,
    NClass_PingjiaVal  TEXT NOT NULL,
    NClass_StudyPeople TEXT NOT NULL,
    ProFileName        TEXT NOT NULL,
    is_public          INTEGER NOT NULL DEFAULT 0,
    position           INTEGER NOT NULL
);

-- One sellable class type of a course. ProductCode "NL…" marks a course product in orders.
CREATE TABLE class_type (
    ClassTypeID        INTEGER PRIMARY KEY,
    course_id          INTEGER NOT NULL REFERENCES catalogue_course (C_ID),
    type_name          TEXT NOT NULL,
    area_name          TEXT NOT NULL,
    area_child         TEXT NOT NULL,
    ClassTypePrice     TEXT NOT NULL,
    ClassTypeSalePrice TEXT NOT NULL,
    ClassTypeStudyTime TEXT NOT NULL,
    ClassTypeStartTime TEXT NOT NULL,
    ClassTypeEndTime   TEXT NOT NULL,
    ClassTypeBuy       TEXT NOT NULL,
    ProductCode        TEXT NOT NULL,
    position           INTEGER NOT NULL
);

CREATE TABLE course_teacher (
    course_id              INTEGER NOT NULL REFERENCES catalogue_course (C_ID),
    ClassTypeTeacherName   TEXT NOT NULL,
    ClassTypeTeacherPic    TEXT NOT NULL,
    ClassTypeTeacherInfo   TEXT NOT NULL,
    ClassTypeTeachingCSAT  TEXT NOT NULL,
    ClassTypeTeachingClass TEXT NOT NULL,
    position               INTEGER NOT NULL
);

INSERT INTO banner (id, scope, BannerImg, BannerUrl, position) VALUES
    (1, 0, 'images/banner/home1.png', 'activity/2024summer.html', 1),
    (2, 0, 'images/banner/home2.png', 'activity/zqcy2024.html', 2),
    (3, 0, 'images/banner/home3.png', 'activity/cfa2024.html', 3),
    (4, 14, 'images/banner/zqcy1.png', 'activity/zqcy2024.html', 1),
    (5, 14, 'images/banner/zqcy2.png', 'activity/zqcy_free.html', 2),
    (6, 40, 'images/banner/cfa1.png', 'activity/cfa2024.html', 1),
    (7, 90, 'images/banner/yhcy1.png', 'activity/yhcy2024.html', 1);

INSERT INTO news (InfoContentPKID, category, InfoContentTitle, InfoContentSummary, InfoContentTime, InfoContentImgUrl, InfoContentContent, InfoContentUrl) VALUES
    (900001, 14, '2024年证券从业资格考试报名时间公布', '2024年证券从业资格考试全年共安排四次，首次考试报名于3月开始。', '2024-06-28 09:30:00', 'images/news/900001.png', '<p>2024年证券从业资格考试全年共安排四次，首次考试报名于3月开始。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900001.png"/></p>', 'news/900001.html'),
    (900002, 14, '证券从业考试科目与题型解读', '证券从业资格考试包括《金融市场基础知识》和《证券市场基本法律法规》两科。', '2024-06-26 09:30:00', 'images/news/900002.png', '<p>证券从业资格考试包括《金融市场基础知识》和《证券市场基本法律法规》两科。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900002.png"/></p>', 'news/900002.html'),
    (900003, 14, '证券从业考试备考：金融市场体系高频考点', '金融市场的分类、功能和参与者是每年必考的内容。', '2024-06-24 09:30:00', 'images/news/900003.png', '<p>金融市场的分类、功能和参与者是每年必考的内容。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900003.png"/></p>', 'news/900003.html'),
    (900004, 14, '证券从业成绩查询及合格证书申请流程', '考试结束后约10个工作日可查询成绩，合格后可申请成绩合格证。', '2024-06-22 09:30:00', 'images/news/900004.png', '<p>考试结束后约10个工作日可查询成绩，合格后可申请成绩合格证。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900004.png"/></p>', 'news/900004.html'),
    (900005, 14, '证券从业《法律法规》易错点汇总', '证券法、公司法中的时间和比例规定是考生最容易混淆的地方。', '2024-06-20 09:30:00', 'images/news/900005.png', '<p>证券法、公司法中的时间和比例规定是考生最容易混淆的地方。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900005.png"/></p>', 'news/900005.html'),
    (900006, 14, '证券从业考试机考操作指南', '考试采用计算机闭卷方式，考生须提前熟悉机考界面。', '2024-06-18 09:30:00', 'images/news/900006.png', '<p>考试采用计算机闭卷方式，考生须提前熟悉机考界面。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900006.png"/></p>', 'news/900006.html'),
    (900007, 14, '证券从业一次通过两科的备考计划', '建议考生预留两个月时间，按章节练习加真题模考的顺序复习。', '2024-06-16 09:30:00', 'images/news/900007.png', '<p>建议考生预留两个月时间，按章节练习加真题模考的顺序复习。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900007.png"/></p>', 'news/900007.html'),
    (900008, 14, '证券从业考试常见问题答疑', '考试报名、缴费、准考证打印等常见问题一次说清。', '2024-06-14 09:30:00', 'images/news/900008.png', '<p>考试报名、缴费、准考证打印等常见问题一次说清。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900008.png"/></p>', 'news/900008.html'),
    (900009, 14, '证券从业：股票价格指数知识梳理', '上证综合指数、深证成指、沪深300等主要指数的编制方法。', '2024-06-12 09:30:00', 'images/news/900009.png', '<p>上证综合指数、深证成指、沪深300等主要指数的编制方法。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900009.png"/></p>', 'news/900009.html'),
    (900010, 14, '证券从业考前冲刺直播课预告', '考前一周名师直播带你串讲重点章节。', '2024-06-10 09:30:00', 'images/news/900010.png', '<p>考前一周名师直播带你串讲重点章节。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900010.png"/></p>', 'news/900010.html'),
    (900011, 14, '证券从业考试大纲变化解读', '新版大纲对多层次资本市场部分作了较大调整。', '2024-06-08 09:30:00', 'images/news/900011.png', '<p>新版大纲对多层次资本市场部分作了较大调整。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900011.png"/></p>', 'news/900011.html'),
    (900012, 14, '证券从业考试成绩有效期说明', '单科成绩长期有效，通过两科即可申请执业注册。', '2024-06-06 09:30:00', 'images/news/900012.png', '<p>单科成绩长期有效，通过两科即可申请执业注册。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900012.png"/></p>', 'news/900012.html'),
    (900013, 40, '2024年CFA一级考试时间及报名费用', '2024年CFA一级考试开放2月、5月、8月和11月四个考试窗口。', '2024-06-28 09:30:00', 'images/news/900013.png', '<p>2024年CFA一级考试开放2月、5月、8月和11月四个考试窗口。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900013.png"/></p>', 'news/900013.html'),
    (900014, 40, 'CFA道德与职业标准备考建议', '道德部分占比较高，且在及格线附近时有加分作用。', '2024-06-26 09:30:00', 'images/news/900014.png', '<p>道德部分占比较高，且在及格线附近时有加分作用。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900014.png"/></p>', 'news/900014.html'),
    (900015, 40, 'CFA二级考试形式介绍', '二级考试采用案例题形式，每个案例配若干道选择题。', '2024-06-24 09:30:00', 'images/news/900015.png', '<p>二级考试采用案例题形式，每个案例配若干道选择题。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900015.png"/></p>', 'news/900015.html'),
    (900016, 90, '2024年银行从业资格考试报名通知', '银行业专业人员职业资格考试上半年考试报名即将开始。', '2024-06-28 09:30:00', 'images/news/900016.png', '<p>银行业专业人员职业资格考试上半年考试报名即将开始。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900016.png"/></p>', 'news/900016.html'),
    (900017, 90, '银行从业《个人理财》重点章节', '理财规划流程、投资规划和退休规划是考查重点。', '2024-06-26 09:30:00', 'images/news/900017.png', '<p>理财规划流程、投资规划和退休规划是考查重点。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900017.png"/></p>', 'news/900017.html'),
    (900018, 30, '中级经济师考试科目介绍', '中级经济师考试包括《经济基础知识》和专业知识与实务两科。', '2024-06-28 09:30:00', 'images/news/900018.png', '<p>中级经济师考试包括《经济基础知识》和专业知识与实务两科。</p><p>更多详情请关注本站后续报道。</p><p><img src="images/news/900018.png"/></p>', 'news/900018.html');

INSERT INTO catalogue_course (C_ID, CT_ID, C_Name, ClassPic, Teachers, NClass_PingjiaVal, NClass_StudyPeople, ProFileName, is_public, position) VALUES
    (6001, 14, '证券从业全科通关班', 'images/course/6001.png', '王建国,李敏', '4.9', '12680', '证券从业', 1, 1),
    (6002, 1401, '证券从业《金融市场基础知识》精讲班', 'images/course/6002.png', '王建国', '4.8', '8421', '证券从业', 0, 2),
    (6003, 1402, '证券从业《法律法规》精讲班', 'images/course/6003.png', '李敏', '4.7', '7305', '证券从业', 0, 3),
    (6004, 14, '证券从业考前冲刺押题班', 'images/course/6004.png', '张晓东', '4.8', '5620', '证券从业', 1, 4),
    (6005, 90, '银行从业初级全科班', 'images/course/6005.png', '陈雪', '4.6', '6310', '银行从业', 1, 5),
    (6006, 9002, '银行从业《个人理财》精讲班', 'images/course/6006.png', '陈雪', '4.7', '3208', '银行从业', 0, 6),
    (6007, 40, 'CFA一级全程班', 'images/course/6007.png', 'Kevin Zhou,刘畅', '4.9', '2810', 'CFA', 1, 7),
    (6008, 4002, 'CFA二级精讲班', 'images/course/6008.png', '刘畅', '4.8', '1502', 'CFA', 0, 8),
    (6009, 30, '中级经济师（金融）通关班', 'images/course/6009.png', '赵宏', '4.6', '4120', '中级经济师', 0, 9),
    (6010, 31, '会计从业零基础入门班', 'images/course/6010.png', '孙丽', '4.5', '9800', '会计从业', 0, 10);

INSERT INTO class_type (ClassTypeID, course_id, type_name, area_name, area_child, ClassTypePrice, ClassTypeSalePrice, ClassTypeStudyTime, ClassTypeStartTime, ClassTypeEndTime, ClassTypeBuy, ProductCode, position) VALUES
    (61001, 6001, '网络班', '全国', '线上', '1800.00', '1400.00', '40', '2024-07-01', '2025-06-30', 'consult/class61001.html', 'NL61001', 1),
    (61002, 6001, '面授班', '北京', '海淀校区', '3480.00', '3080.00', '64', '2024-07-01', '2025-06-30', 'consult/class61002.html', 'NL61002', 2),
    (61003, 6001, '面授班', '北京', '朝阳校区', '3480.00', '3080.00', '64', '2024-07-01', '2025-06-30', 'consult/class61003.html', 'NL61003', 3),
    (61004, 6001, '面授班', '上海', '徐汇校区', '3480.00', '3080.00', '64', '2024-07-01', '2025-06-30', 'consult/class61004.html', 'NL61004', 4),
    (61005, 6001, '面授班', '上海', '浦东校区', '3480.00', '3080.00', '64', '2024-07-01', '2025-06-30', 'consult/class61005.html', 'NL61005', 5),
    (61006, 6002, '网络班', '全国', '线上', '2000.00', '1600.00', '40', '2024-07-01', '2025-06-30', 'consult/class61006.html', 'NL61006', 1),
    (61007, 6002, '面授班', '北京', '海淀校区', '3920.00', '3520.00', '64', '2024-07-01', '2025-06-30', 'consult/class61007.html', 'NL61007', 2),
    (61008, 6002, '面授班', '北京', '朝阳校区', '3920.00', '3520.00', '64', '2024-07-01', '2025-06-30', 'consult/class61008.html', 'NL61008', 3),
    (61009, 6002, '面授班', '上海', '徐汇校区', '3920.00', '3520.00', '64', '2024-07-01', '2025-06-30', 'consult/class61009.html', 'NL61009', 4),
    (61010, 6002, '面授班', '上海', '浦东校区', '3920.00', '3520.00', '64', '2024-07-01', '2025-06-30', 'consult/class61010.html', 'NL61010', 5),
    (61011, 6003, '网络班', '全国', '线上', '2200.00', '1800.00', '40', '2024-07-01', '2025-06-30', 'consult/class61011.html', 'NL61011', 1),
    (61012, 6003, '面授班', '北京', '海淀校区', '4360.00', '3960.00', '64', '2024-07-01', '2025-06-30', 'consult/class61012.html', 'NL61012', 2),
    (61013, 6003, '面授班', '北京', '朝阳校区', '4360.00', '3960.00', '64', '2024-07-01', '2025-06-30', 'consult/class61013.html', 'NL61013', 3),
    (61014, 6003, '面授班', '上海', '徐汇校区', '4360.00', '3960.00', '64', '2024-07-01', '2025-06-30', 'consult/class61014.html', 'NL61014', 4),
    (61015, 6003, '面授班', '上海', '浦东校区', '4360.00', '3960.00', '64', '2024-07-01', '2025-06-30', 'consult/class61015.html', 'NL61015', 5),
    (61016, 6004, '网络班', '全国', '线上', '2400.00', '2000.00', '40', '2024-07-01', '2025-06-30', 'consult/class61016.html', 'NL61016', 1),
    (61017, 6004, '面授班', '北京', '海淀校区', '4800.00', '4400.00', '64', '2024-07-01', '2025-06-30', 'consult/class61017.html', 'NL61017', 2),
    (61018, 6004, '面授班', '北京', '朝阳校区', '4800.00', '4400.00', '64', '2024-07-01', '2025-06-30', 'consult/class61018.html', 'NL61018', 3),
    (61019, 6004, '面授班', '上海', '徐汇校区', '4800.00', '4400.00', '64', '2024-07-01', '2025-06-30', 'consult/class61019.html', 'NL61019', 4),
    (61020, 6004, '面授班', '上海', '浦东校区', '4800.00', '4400.00', '64', '2024-07-01', '2025-06-30', 'consult/class61020.html', 'NL61020', 5),
    (61021, 6005, '网络班', '全国', '线上', '2600.00', '2200.00', '40', '2024-07-01', '2025-06-30', 'consult/class61021.html', 'NL61021', 1),
    (61022, 6005, '面授班', '北京', '海淀校区', '5240.00', '4840.00', '64', '2024-07-01', '2025-06-30', 'consult/class61022.html', 'NL61022', 2),
    (61023, 6005, '面授班', '北京', '朝阳校区', '5240.00', '4840.00', '64', '2024-07-01', '2025-06-30', 'consult/class61023.html', 'NL61023', 3),
    (61024, 6005, '面授班', '上海', '徐汇校区', '5240.00', '4840.00', '64', '2024-07-01', '2025-06-30', 'consult/class61024.html', 'NL61024', 4),
    (61025, 6005, '面授班', '上海', '浦东校区', '5240.00', '4840.00', '64', '2024-07-01', '2025-06-30', 'consult/class61025.html', 'NL61025', 5),
    (61026, 6006, '网络班', '全国', '线上', '2800.00', '2400.00', '40', '2024-07-01', '2025-06-30', 'consult/class61026.html', 'NL61026', 1),
    (61027, 6006, '面授班', '北京', '海淀校区', '5680.00', '5280.00', '64', '2024-07-01', '2025-06-30', 'consult/class61027.html', 'NL61027', 2),
    (61028, 6006, '面授班', '北京', '朝阳校区', '5680.00', '5280.00', '64', '2024-07-01', '2025-06-30', 'consult/class61028.html', 'NL61028', 3),
    (61029, 6006, '面授班', '上海', '徐汇校区', '5680.00', '5280.00', '64', '2024-07-01', '2025-06-30', 'consult/class61029.html', 'NL61029', 4),
    (61030, 6006, '面授班', '上海', '浦东校区', '5680.00', '5280.00', '64', '2024-07-01', '2025-06-30', 'consult/class61030.html', 'NL61030', 5),
    (61031, 6007, '网络班', '全国', '线上', '3000.00', '2600.00', '40', '2024-07-01', '2025-06-30', 'consult/class61031.html', 'NL61031', 1),
    (61032, 6007, '面授班', '北京', '海淀校区', '6120.00', '5720.00', '64', '2024-07-01', '2025-06-30', 'consult/class61032.html', 'NL61032', 2),
    (61033, 6007, '面授班', '北京', '朝阳校区', '6120.00', '5720.00', '64', '2024-07-01', '2025-06-30', 'consult/class61033.html', 'NL61033', 3),
    (61034, 6007, '面授班', '上海', '徐汇校区', '6120.00', '5720.00', '64', '2024-07-01', '2025-06-30', 'consult/class61034.html', 'NL61034', 4),
    (61035, 6007, '面授班', '上海', '浦东校区', '6120.00', '5720.00', '64', '2024-07-01', '2025-06-30', 'consult/class61035.html', 'NL61035', 5),
    (61036, 6008, '网络班', '全国', '线上', '3200.00', '2800.00', '40', '2024-07-01', '2025-06-30', 'consult/class61036.html', 'NL61036', 1),
    (61037, 6008, '面授班', '北京', '海淀校区', '6560.00', '6160.00', '64', '2024-07-01', '2025-06-30', 'consult/class61037.html', 'NL61037', 2),
    (61038, 6008, '面授班', '北京', '朝阳校区', '6560.00', '6160.00', '64', '2024-07-01', '2025-06-30', 'consult/class61038.html', 'NL61038', 3),
    (61039, 6008, '面授班', '上海', '徐汇校区', '6560.00', '6160.00', '64', '2024-07-01', '2025-06-30', 'consult/class61039.html', 'NL61039', 4),
    (61040, 6008, '面授班', '上海', '浦东校区', '6560.00', '6160.00', '64', '2024-07-01', '2025-06-30', 'consult/class61040.html', 'NL61040', 5),
    (61041, 6009, '网络班', '全国', '线上', '3400.00', '3000.00', '40', '2024-07-01', '2025-06-30', 'consult/class61041.html', 'NL61041', 1),
    (61042, 6009, '面授班', '北京', '海淀校区', '7000.00', '6600.00', '64', '2024-07-01', '2025-06-30', 'consult/class61042.html', 'NL61042', 2),
    (61043, 6009, '面授班', '北京', '朝阳校区', '7000.00', '6600.00', '64', '2024-07-01', '2025-06-30', 'consult/class61043.html', 'NL61043', 3),
    (61044, 6009, '面授班', '上海', '徐汇校区', '7000.00', '6600.00', '64', '2024-07-01', '2025-06-30', 'consult/class61044.html', 'NL61044', 4),
    (61045, 6009, '面授班', '上海', '浦东校区', '7000.00', '6600.00', '64', '2024-07-01', '2025-06-30', 'consult/class61045.html', 'NL61045', 5),
    (61046, 6010, '网络班', '全国', '线上', '1600.00', '1200.00', '40', '2024-07-01', '2025-06-30', 'consult/class61046.html', 'NL61046', 1),
    (61047, 6010, '面授班', '北京', '海淀校区', '3040.00', '2640.00', '64', '2024-07-01', '2025-06-30', 'consult/class61047.html', 'NL61047', 2),
    (61048, 6010, '面授班', '北京', '朝阳校区', '3040.00', '2640.00', '64', '2024-07-01', '2025-06-30', 'consult/class61048.html', 'NL61048', 3),
    (61049, 6010, '面授班', '上海', '徐汇校区', '3040.00', '2640.00', '64', '2024-07-01', '2025-06-30', 'consult/class61049.html', 'NL61049', 4),
    (61050, 6010, '面授班', '上海', '浦东校区', '3040.00', '2640.00', '64', '2024-07-01', '2025-06-30', 'consult/class61050.html', 'NL61050', 5);

INSERT INTO course_teacher (course_id, ClassTypeTeacherName, ClassTypeTeacherPic, ClassTypeTeacherInfo, ClassTypeTeachingCSAT, ClassTypeTeachingClass, position) VALUES
    (6001, '王建国', 'images/teacher/t1.png', '金融学博士，从事证券从业培训十余年，授课条理清晰。', '98%', '1200', 1),
    (6001, '李敏', 'images/teacher/t2.png', '法学硕士，擅长法律法规类课程，善于归纳易错点。', '97%', '860', 2),
    (6002, '王建国', 'images/teacher/t1.png', '金融学博士，从事证券从业培训十余年，授课条理清晰。', '98%', '1200', 1),
    (6003, '李敏', 'images/teacher/t2.png', '法学硕士，擅长法律法规类课程，善于归纳易错点。', '97%', '860', 1),
    (6004, '张晓东', 'images/teacher/t3.png', '资深讲师，考前押题命中率高。', '96%', '640', 1),
    (6005, '陈雪', 'images/teacher/t4.png', '银行从业资深讲师，曾任商业银行理财经理。', '97%', '720', 1),
    (6006, '陈雪', 'images/teacher/t4.png', '银行从业资深讲师，曾任商业银行理财经理。', '97%', '720', 1),
    (6007, 'Kevin Zhou', 'images/teacher/t5.png', 'CFA持证人，十年投研经验。', '99%', '540', 1),
    (6007, '刘畅', 'images/teacher/t6.png', 'CFA、FRM双证持证人。', '98%', '610', 2),
    (6008, '刘畅', 'images/teacher/t6.png', 'CFA、FRM双证持证人。', '98%', '610', 1),
    (6009, '赵宏', 'images/teacher/t7.png', '经济学博士，中级经济师辅导专家。', '96%', '830', 1),
    (6010, '孙丽', 'images/teacher/t8.png', '注册会计师，零基础课程口碑讲师。', '97%', '1500', 1);
