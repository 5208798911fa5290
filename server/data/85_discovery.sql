-- The discovery home and the category pages: the school's own news (category 999, shown only in the
-- home feed), a few more banners, subjects, open classes and a live already on air, so that the
-- pages meet every case they handle (no banner, one, three; no subject, four and sixteen; a live
-- that has begun; an article with and without related news).

INSERT INTO banner (id, scope, BannerImg, BannerUrl, position) VALUES
    (101, 10, 'images/banner/cpa1.png', 'activity/cpa2024.html', 1),
    (102, 10, 'images/banner/cpa2.png', 'activity/cpa_free.html', 2),
    (103, 10, 'images/banner/cpa3.png', 'activity/cpa_live.html', 3);

-- CFRM has no subjects yet: its certificate subject was withdrawn while the new syllabus is written,
-- so its page opens an empty subject panel (and the question bank offers no CFRM group).
DELETE FROM project WHERE CT_ID = 801;

INSERT INTO project (CT_ID, CT_PID, CT_Name, CT_Order) VALUES
    (1003, 10, '财务成本管理', 3),
    (1004, 10, '经济法', 4),
    (2302, 23, 'CMA P2', 2),
    (2303, 23, '财务规划', 3),
    (2304, 23, '绩效管理', 4),
    (2305, 23, '成本管理', 5),
    (2306, 23, '内部控制', 6),
    (2307, 23, '财务报告', 7),
    (2308, 23, '财务报表分析', 8),
    (2309, 23, '公司财务', 9),
    (2310, 23, '决策分析', 10),
    (2311, 23, '风险管理', 11),
    (2312, 23, '投资决策', 12),
    (2313, 23, '职业道德', 13),
    (2314, 23, '管理会计基础', 14),
    (2315, 23, '预算编制', 15),
    (2316, 23, '战略管理', 16);

INSERT INTO catalogue_course (C_ID, CT_ID, C_Name, ClassPic, Teachers, NClass_PingjiaVal, NClass_StudyPeople, ProFileName, is_public, position) VALUES
    (6011, 4001, 'CFA一级道德准则&amp;职业标准公开课', 'images/course/6011.png', '刘畅', '4.8', '3560', 'CFA', 1, 11);

INSERT INTO class_type (ClassTypeID, course_id, type_name, area_name, area_child, ClassTypePrice, ClassTypeSalePrice, ClassTypeStudyTime, ClassTypeStartTime, ClassTypeEndTime, ClassTypeBuy, ProductCode, position) VALUES
    (61101, 6011, '网络班', '全国', '线上', '0.00', '0.00', '6', '2024-07-01', '2025-06-30', 'consult/class61101.html', 'NL61101', 1);

INSERT INTO live_line (ProID, ProName, position) VALUES
    (10, 'CPA', 3);

INSERT INTO live (LiveID, ProID, LiveTitle, LiveSummary, LivePic, teacher_id, begin_offset, duration, LivePrice, LiveMoney, capacity, base_bookings, LiveContent, LiveOnUrl, LivePastUrl, LiveDownUrl) VALUES
    (8011, 10, 'CPA《会计》长期股权投资直播', '长期股权投资的初始计量与后续计量。', 'images/live/8011.png', 4, -600, 7200, '0.00', '0.00', 500, 230, '<div><p>长期股权投资的初始计量与后续计量。</p></div>', 'live/on/8011.html', '', 'live/files/8011.zip');

INSERT INTO news (InfoContentPKID, category, InfoContentTitle, InfoContentSummary, InfoContentTime, InfoContentImgUrl, InfoContentContent, InfoContentUrl) VALUES
    (900101, 999, 'Veltaro教育2024暑期课程全面开课', '暑期课程覆盖CFA、证券从业、银行从业等十二个考试项目。', '2024-07-08 10:00:00', 'images/news/900101.png', '<p>暑期课程覆盖CFA、证券从业、银行从业等十二个考试项目。</p><p>课程安排详见<a href="news/900102.html">暑期课程表</a>。</p><p>咨询电话：400-820-1234</p>', 'news/900101.html'),
    (900102, 999, '暑期课程表&nbsp;发布', '各项目暑期班的开课时间与上课地点。', '2024-07-07 10:00:00', 'images/news/900102.png', '<p>各项目暑期班的开课时间与上课地点。</p>', 'news/900102.html'),
    (900103, 999, '学员通过率再创新高', '<b>CFA</b>一级通过率<i>72%</i>', '2024-07-06 10:00:00', 'images/news/900103.png', '<p>CFA一级学员通过率达到72%。</p>', 'news/900103.html'),
    (900104, 999, '线上题库上线每月一测', '每月一测帮助学员检验一个月的学习成果。', '2024-07-05 10:00:00', '', '<p>每月一测帮助学员检验一个月的学习成果。</p>', 'news/900104.html'),
    (900105, 31, '会计从业资格考试改革说明', '会计从业资格考试已调整，零基础学员可直接报考初级职称。', '2024-07-04 10:00:00', 'images/news/900105.png', '<p>会计从业资格考试已调整，零基础学员可直接报考初级职称。</p>', 'news/900105.html');
