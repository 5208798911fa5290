-- The course catalogue's further cases: fifteen top-level categories (the new ones without courses),
-- and a course whose face-to-face class type ("面授课程") is chosen by teaching area and sub-area, each
-- sub-area being a class type of its own, taught by a teacher with a photo and one without.

INSERT INTO project (CT_ID, CT_PID, CT_Name, CT_Order) VALUES
    (50, 0, '基金从业', 13),
    (51, 0, '期货从业', 14),
    (52, 0, '税务师', 15),
    (5001, 50, '基金法律法规', 1),
    (5002, 50, '证券投资基金', 2),
    (5101, 51, '期货基础知识', 1);

INSERT INTO catalogue_course (C_ID, CT_ID, C_Name, ClassPic, Teachers, NClass_PingjiaVal, NClass_StudyPeople, ProFileName, is_public, position) VALUES
    (6012, 40, 'CFA一级网课&amp;面授直通班', 'images/course/6012.png', '刘畅,周敏', '4.9', '968', 'CFA', 0, 12);

INSERT INTO class_type (ClassTypeID, course_id, type_name, area_name, area_child, ClassTypePrice, ClassTypeSalePrice, ClassTypeStudyTime, ClassTypeStartTime, ClassTypeEndTime, ClassTypeBuy, ProductCode, position) VALUES
    (61201, 6012, '网络课程', '全国', '线上', '6800.00', '5980.00', '120', '2024-09-01 09:00:00', '2025-08-31 18:00:00', 'consult/class61201.html', 'NL61201', 1),
    (61202, 6012, '面授课程', '北京', '海淀校区', '12800.00', '11800.00', '160', '2024-09-07 09:00:00', '2025-05-25 17:00:00', 'consult/class61202.html', 'NL61202', 2),
    (61203, 6012, '面授课程', '北京', '朝阳校区', '12800.00', '11600.00', '160', '2024-09-14 09:00:00', '2025-05-25 17:00:00', 'consult/class61203.html', 'NL61203', 3),
    (61204, 6012, '面授课程', '上海', '徐汇校区', '12800.00', '11800.00', '160', '2024-09-08 09:00:00', '2025-05-26 17:00:00', 'consult/class61204.html', 'NL61204', 4),
    (61205, 6012, '面授课程', '上海', '浦东校区', '12800.00', '11900.00', '160', '2024-09-15 09:00:00', '2025-05-26 17:00:00', 'consult/class61205.html', 'NL61205', 5);

INSERT INTO course_teacher (course_id, ClassTypeTeacherName, ClassTypeTeacherPic, ClassTypeTeacherInfo, ClassTypeTeachingCSAT, ClassTypeTeachingClass, position) VALUES
    (6012, '刘畅', 'images/teacher/t6.png', 'CFA、FRM双证持证人。', '98%', '610', 1),
    (6012, '周敏', '', '基金从业与CFA一级双线讲师，擅长把道德准则讲成案例。', '95%', '320', 2);
