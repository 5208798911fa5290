-- The personal centre: profile fields beyond the account, the choice lists of the identity data,
-- the interests a student follows and the e-mail addresses being verified.

CREATE TABLE now_status (StatusID INTEGER PRIMARY KEY, StatusName TEXT NOT NULL);
CREATE TABLE education (EducationID INTEGER PRIMARY KEY, EducationName TEXT NOT NULL);
CREATE TABLE papers_type (PapersTypeID INTEGER PRIMARY KEY, PapersTypeName TEXT NOT NULL);

CREATE TABLE student_profile (
    S_ID           INTEGER PRIMARY KEY,
    S_NickName     TEXT NOT NULL DEFAULT '',
    S_Intro        TEXT NOT NULL DEFAULT '',
    S_Sex          TEXT NOT NULL DEFAULT '1', -- '1' male, '0' female, anything else untold
    S_Age          TEXT NOT NULL DEFAULT '',
    S_Birthday     TEXT NOT NULL DEFAULT '',
    papers_type    INTEGER REFERENCES papers_type (PapersTypeID),
    S_PapersNumber TEXT NOT NULL DEFAULT '',
    now_status     INTEGER REFERENCES now_status (StatusID),
    education      INTEGER REFERENCES education (EducationID),
    S_Email        TEXT NOT NULL DEFAULT '',
    S_Address      TEXT NOT NULL DEFAULT '',
    S_QQ           TEXT NOT NULL DEFAULT '',
    S_MailCode     TEXT NOT NULL DEFAULT ''
);

-- Avatars uploaded through the site's AppApi.ashx, served as images/avatar/upload/<id>.jpg.
CREATE TABLE uploaded_avatar (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    S_ID    INTEGER NOT NULL,
    Content TEXT NOT NULL
);

-- ProID: a top-level category (project.CT_ID).
CREATE TABLE user_interest (
    S_ID  INTEGER NOT NULL,
    ProID INTEGER NOT NULL,
    PRIMARY KEY (S_ID, ProID)
);

INSERT INTO now_status (StatusID, StatusName) VALUES
    (1, '在校学生'),
    (2, '在职人员'),
    (3, '待业'),
    (4, '其他');

INSERT INTO education (EducationID, EducationName) VALUES
    (1, '高中及以下'),
    (2, '大专'),
    (3, '本科'),
    (4, '硕士'),
    (5, '博士');

INSERT INTO papers_type (PapersTypeID, PapersTypeName) VALUES
    (1, '身份证'),
    (2, '护照'),
    (3, '军官证'),
    (4, '港澳通行证');

INSERT INTO student_profile (S_ID, S_NickName, S_Intro, S_Sex, S_Age, S_Birthday, papers_type, S_PapersNumber, now_status, education, S_Email, S_Address, S_QQ, S_MailCode) VALUES
    (10001, '小张同学', '正在备考证券从业，目标一次通过！', '1', '26', '1998-03-15', 1, '110108199803150012', 2, 3, 'zhangsan@example.com', '北京市海淀区中关村大街27号', '123456789', '100080'),
    (10002, '四哥', '金融民工一枚', '1', '31', '1993-08-08', 1, '440106199308080035', 2, 4, 'lisi@example.com', '广州市天河区天河路208号', '987654321', '510620'),
    (10003, '', '', '0', '', '', NULL, '', NULL, NULL, '', '', '', ''),
    (10004, '磊磊', '', '', '28', '', NULL, '', 1, 3, '', '', '', ''),
    (10005, '公开课学员', '', '1', '', '', NULL, '', NULL, NULL, '', '', '', '');

INSERT INTO user_interest (S_ID, ProID) VALUES
    (10001, 14),
    (10001, 90),
    (10002, 30),
    -- more interests than the hub has chips for
    (10004, 40),
    (10004, 34),
    (10004, 10),
    (10004, 23),
    (10004, 14),
    (10004, 90),
    (10004, 30);
