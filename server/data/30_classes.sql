-- Classes the school sells, their courses, chapters and video lessons, and what students bought.

CREATE TABLE class (
    C_ID     INTEGER PRIMARY KEY,
    C_Name   TEXT NOT NULL,
    ImageUrl TEXT                     -- relative to the site, or absolute
);

CREATE TABLE course (
    C_ID     INTEGER PRIMARY KEY,
    class_id INTEGER NOT NULL REFERENCES class (C_ID),
    C_Name   TEXT NOT NULL,
    position INTEGER NOT NULL
);

CREATE TABLE chapter (
    C_ID      INTEGER PRIMARY KEY,
    course_id INTEGER NOT NULL REFERENCES course (C_ID),
    C_Name    TEXT NOT NULL,
    position  INTEGER NOT NULL
);

CREATE TABLE lesson (
    L_ID       INTEGER PRIMARY KEY,
    chapter_id INTEGER NOT NULL REFERENCES chapter (C_ID),
    L_Name     TEXT NOT NULL,
    VID        TEXT NOT NULL DEFAULT '',  -- hosted-video id; empty while the lesson is not recorded
    position   INTEGER NOT NULL,
    VID2       TEXT,                      -- a second hosted video of the lesson (a second entry)
    Answer     TEXT                       -- a bare-text answer instead of the video ids ("-1", "-2")
);

-- The hosted videos the video service plays, one per recorded lesson. Qualities lists the quality
-- values it offers, in menu order; DefaultQuality is the one that plays first.
CREATE TABLE video (
    VID            TEXT PRIMARY KEY,
    Title          TEXT NOT NULL,
    Duration       INTEGER NOT NULL,      -- seconds
    Qualities      TEXT NOT NULL,         -- "10,20,30"
    DefaultQuality INTEGER NOT NULL
);

-- The accounts of the hosted-video service and the keys that sign their requests.
CREATE TABLE video_account (
    UserId TEXT PRIMARY KEY,
    ApiKey TEXT NOT NULL
);

CREATE TABLE student_class (
    S_ID          INTEGER NOT NULL REFERENCES student (S_ID),
    class_id      INTEGER NOT NULL REFERENCES class (C_ID),
    RsPercent     TEXT NOT NULL DEFAULT '0%',
    LCourseID     INTEGER,            -- last lesson reached, none before the first
    LastLessoinID INTEGER,
    BoughtAt      REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (S_ID, class_id)
);

CREATE TABLE student_lesson (
    S_ID      INTEGER NOT NULL REFERENCES student (S_ID),
    L_ID      INTEGER NOT NULL REFERENCES lesson (L_ID),
    WatchedAt REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (S_ID, L_ID)
);

INSERT INTO class (C_ID, C_Name, ImageUrl) VALUES
    (1001, '2024年证券从业资格考试全程班', 'images/class/1001.png'),
    (1002, '2024年初级会计职称精讲班', 'images/class/1002.png'),
    (1003, '中级经济师（金融专业）冲刺班', 'images/class/1003.png'),
    (1004, '2024年基金从业&nbsp;考前直播答疑班', 'images/class/1004.png');

INSERT INTO course (C_ID, class_id, C_Name, position) VALUES
    (2001, 1001, '金融市场基础知识', 1),
    (2002, 1001, '证券市场基本法律法规', 2),
    (2003, 1002, '初级会计实务', 1),
    (2004, 1002, '经济法基础', 2),
    (2005, 1003, '经济基础知识', 1),
    (2006, 1003, '金融专业知识与实务', 2),
    (2007, 1004, '考前答疑（待开课）', 1);

INSERT INTO chapter (C_ID, course_id, C_Name, position) VALUES
    (3001, 2001, '第一章&nbsp;金融市场体系', 1),
    (3002, 2001, '第二章&nbsp;中国的金融体系与多层次资本市场', 2),
    (3003, 2002, '第一章&nbsp;证券市场基本法律法规', 1),
    (3004, 2002, '第二章&nbsp;证券经营机构的管理规范', 2),
    (3005, 2003, '第一章&nbsp;会计概述', 1),
    (3006, 2003, '第二章&nbsp;会计要素与会计等式', 2),
    (3007, 2004, '第一章&nbsp;总论', 1),
    (3008, 2005, '第一章&nbsp;市场需求、供给与均衡价格', 1),
    (3009, 2006, '第一章&nbsp;金融市场与金融工具', 1),
    (3010, 2001, '第三章&nbsp;本章习题讲解（待更新）', 3);

INSERT INTO lesson (L_ID, chapter_id, L_Name, VID, position) VALUES
    (4001, 3001, '第一节&nbsp;金融市场概述', '8F3A1C2B7D6E4F5098A1B2C3D4E5F601', 1),
    (4002, 3001, '第二节&nbsp;全球金融体系', '8F3A1C2B7D6E4F5098A1B2C3D4E5F602', 2),
    (4003, 3002, '第一节&nbsp;中国的金融体系', '8F3A1C2B7D6E4F5098A1B2C3D4E5F603', 1),
    (4004, 3002, '第二节&nbsp;中国的多层次资本市场', '', 2),
    (4005, 3003, '第一节&nbsp;证券法', 'B21C4D6E8F0A1B2C3D4E5F6071829304', 1),
    (4006, 3003, '第二节&nbsp;公司法', 'B21C4D6E8F0A1B2C3D4E5F6071829305', 2),
    (4007, 3004, '第一节&nbsp;证券公司的业务规范', 'B21C4D6E8F0A1B2C3D4E5F6071829306', 1),
    (4008, 3005, '第一节&nbsp;会计概念、职能和目标', 'C9D8E7F6A5B4C3D2E1F0A9B8C7D6E501', 1),
    (4009, 3005, '第二节&nbsp;会计基本假设和会计基础', 'C9D8E7F6A5B4C3D2E1F0A9B8C7D6E502', 2),
    (4010, 3006, '第一节&nbsp;会计要素及其确认与计量', 'C9D8E7F6A5B4C3D2E1F0A9B8C7D6E503', 1),
    (4011, 3007, '第一节&nbsp;法律基础', 'C9D8E7F6A5B4C3D2E1F0A9B8C7D6E504', 1),
    (4012, 3008, '第一节&nbsp;市场需求', 'D1E2F3A4B5C6D7E8F9A0B1C2D3E4F501', 1),
    (4013, 3008, '第二节&nbsp;市场供给', 'D1E2F3A4B5C6D7E8F9A0B1C2D3E4F502', 2),
    (4014, 3009, '第一节&nbsp;金融市场的构成要素', 'D1E2F3A4B5C6D7E8F9A0B1C2D3E4F503', 1);

-- Lessons that answer their video id in the other ways the service knows: a second recording
-- (two entries), a title shared with a lesson of another course, and bare "-1" / "-2".
INSERT INTO lesson (L_ID, chapter_id, L_Name, VID, position, VID2, Answer) VALUES
    (4015, 3002, '第三节&nbsp;资本市场习题精讲', '8F3A1C2B7D6E4F5098A1B2C3D4E5F604', 3,
     '8F3A1C2B7D6E4F5098A1B2C3D4E5F605', NULL),
    (4016, 3004, '第一节&nbsp;金融市场概述', '8F3A1C2B7D6E4F5098A1B2C3D4E5F601', 2, NULL, NULL),
    (4017, 3004, '第二节&nbsp;证券公司的监管（录制中）', '', 3, NULL, '-1'),
    (4018, 3004, '第三节&nbsp;从业人员管理（录制中）', '', 4, NULL, '-2');

INSERT INTO video (VID, Title, Duration, Qualities, DefaultQuality) VALUES
    ('8F3A1C2B7D6E4F5098A1B2C3D4E5F601', '金融市场概述', 1520, '10,20,30', 40),
    ('8F3A1C2B7D6E4F5098A1B2C3D4E5F602', '全球金融体系', 1805, '10,20,30', 20),
    ('8F3A1C2B7D6E4F5098A1B2C3D4E5F603', '中国的金融体系', 1236, '10', 10),
    ('8F3A1C2B7D6E4F5098A1B2C3D4E5F604', '资本市场习题精讲（上）', 962, '10,20,30', 10),
    ('8F3A1C2B7D6E4F5098A1B2C3D4E5F605', '资本市场习题精讲（下）', 1048, '10,20,30', 10),
    ('B21C4D6E8F0A1B2C3D4E5F6071829304', '证券法', 2110, '10,20,30', 20),
    ('B21C4D6E8F0A1B2C3D4E5F6071829305', '公司法', 1987, '10,20,30', 20),
    ('B21C4D6E8F0A1B2C3D4E5F6071829306', '证券公司的业务规范', 1642, '10,20,30', 20),
    ('C9D8E7F6A5B4C3D2E1F0A9B8C7D6E501', '会计概念、职能和目标', 1466, '10,20,30', 20),
    ('C9D8E7F6A5B4C3D2E1F0A9B8C7D6E502', '会计基本假设和会计基础', 1733, '10,20,30', 20),
    ('C9D8E7F6A5B4C3D2E1F0A9B8C7D6E503', '会计要素及其确认与计量', 2240, '10,20,30', 20),
    ('C9D8E7F6A5B4C3D2E1F0A9B8C7D6E504', '法律基础', 1395, '10,20,30', 20),
    ('D1E2F3A4B5C6D7E8F9A0B1C2D3E4F501', '市场需求', 1580, '10,20,30', 20),
    ('D1E2F3A4B5C6D7E8F9A0B1C2D3E4F502', '市场供给', 1612, '10,20,30', 20),
    ('D1E2F3A4B5C6D7E8F9A0B1C2D3E4F503', '金融市场的构成要素', 1875, '10,20,30', 20);

INSERT INTO video_account (UserId, ApiKey) VALUES
    ('7E51A08F3C26B4D9', 'Hq7TbWzoNe3RsLxcVu9GpKd2AyJmFfiE');

INSERT INTO student_class (S_ID, class_id, RsPercent, LCourseID, LastLessoinID, BoughtAt) VALUES
    (10001, 1001, '35%', 2001, 4002, 1704153600),
    (10001, 1002, '0%',  NULL, NULL, 1706832000),
    (10002, 1003, '62%', 2005, 4013, 1706832000),
    (10005, 1001, '0%',  NULL, NULL, 1700000000),
    (10001, 1004, '0%',  NULL, NULL, 1707436800);

INSERT INTO student_lesson (S_ID, L_ID, WatchedAt) VALUES
    (10001, 4001, 1704240000),
    (10001, 4002, 1704326400),
    (10002, 4012, 1707000000),
    (10002, 4013, 1707086400);
