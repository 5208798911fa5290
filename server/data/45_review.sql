-- Review data: the shapes the analysis pages and the paper lists meet in the field.

-- Analyses beyond a question's own (questions.analysis; an empty one counts as none).
CREATE TABLE question_analysis (
    question_id INTEGER NOT NULL REFERENCES question (id),
    position    INTEGER NOT NULL,
    author      TEXT NOT NULL,
    content     TEXT NOT NULL,
    PRIMARY KEY (question_id, position)
);

-- A sub-title sent in place of the question's tag; NULL is sent as null.
CREATE TABLE question_sub_tim (
    question_id INTEGER PRIMARY KEY REFERENCES question (id),
    sub_tim     TEXT
);

-- A student's rate of a paper as an older server wrote it, sent in place of the computed one.
CREATE TABLE user_paper_rate (
    S_ID     INTEGER NOT NULL,
    paper_id INTEGER NOT NULL REFERENCES paper (id),
    rate     TEXT NOT NULL,
    PRIMARY KEY (S_ID, paper_id)
);

-- 500001: three analyses; 500003: none.
INSERT INTO question_analysis (question_id, position, author, content) VALUES
    (500001, 1, '网友解析', '<p>一年为界：一年以内是货币市场，一年以上是资本市场。</p>'),
    (500001, 2, '考点速记', '<p>期限分类只看交易期限，与发行或交割方式无关。</p>');
UPDATE question SET analysis = '' WHERE id = 500003;

INSERT INTO question_sub_tim (question_id, sub_tim) VALUES
    (500015, NULL),
    (500004, '');

-- Six options written with a trailing separator.
UPDATE question SET choices = choices || '###' WHERE id = 500015;

-- A subject with no questions yet.
INSERT INTO project (CT_ID, CT_PID, CT_Name, CT_Order) VALUES
    (49, 14, '证券投资顾问业务', 3);

-- Daily papers of the first page handed in: one answered rightly ("100.00%"), one wrongly ("0.00%"),
-- and one answered rightly whose rate an older server wrote "100%". Their answers are older than the
-- student's other answers to the same questions, so the latest answers stay as they were.
INSERT INTO user_paper (S_ID, paper_id, status, test_time, touched_at) VALUES
    (10001, 700019, 'True', '00:28', 1717516800),
    (10001, 700018, 'True', '00:51', 1717430400),
    (10001, 700017, 'True', '00:35', 1717344000);
INSERT INTO user_answer (S_ID, paper_id, question_id, answer, is_right, answered_at) VALUES
    (10001, 700019, 500013, 'D', 1, 1716825600),
    (10001, 700018, 500012, 'A、', 0, 1716825600),
    (10001, 700017, 500011, 'C', 1, 1716825600);
INSERT INTO user_paper_rate (S_ID, paper_id, rate) VALUES
    (10001, 700017, '100%');
