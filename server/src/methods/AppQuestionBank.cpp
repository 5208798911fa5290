// AppQuestionBank.asmx: exam projects, the subject tree, practice sets and papers, the answers a
// student saves and hands in, and the wrong-question and favourite trees built from them.
#include "methods/CatalogueSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>
#include <vector>

namespace server {

namespace {

using catalogue::envelope;
using catalogue::Json;

// Used both as the LIMIT and as the factor of the OFFSET in the paged lists; the two must stay
// equal or pages would overlap or leave gaps.
constexpr long long kListPageSize = 10;
constexpr long long kDefaultDraw = 5;
constexpr long long kMostDrawn = 50;

// The questions of a node and of every node below it.
constexpr const char* kSubtree = R"(
    WITH RECURSIVE sub(id) AS (
        SELECT ?1 UNION ALL SELECT n.id FROM subject_node n JOIN sub ON n.parent_id = sub.id))";

// The letters of an answer ("C、A、" or "AC"), each once, in letter order: "AC".
std::string answerLetters(const std::string& answer) {
    // The set removes duplicates and sorts. Everything outside A to F is skipped, including the
    // separators' bytes and lower-case letters, so two answers can be compared as plain strings.
    std::set<char> letters;
    for (char c : answer)
        if (c >= 'A' && c <= 'F') letters.insert(c);
    return std::string(letters.begin(), letters.end());
}

// "MM:SS" or "H:MM:SS" with minutes and seconds below 60.
bool isTestTime(const std::string& text) {
    // Starting with one empty part means that a text without a colon ends with a single part and
    // is refused by the count below.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ':') {
            parts.emplace_back();
        } else if (c >= '0' && c <= '9') {
            parts.back() += c;
        } else {
            return false;
        }
    }
    if (parts.size() < 2 || parts.size() > 3) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The first part may have one to three digits and has no upper bound of its own: "90:00"
        // and "120:05" pass.
        if (parts[i].empty() || parts[i].size() > 3) return false;
        // The parts after the first need exactly two digits below 60, so "1:5" and "10:75" fail.
        // The length is tested before stoi runs, which therefore sees two digits and cannot throw.
        if (i > 0 && (parts[i].size() != 2 || std::stoi(parts[i]) >= 60)) return false;
    }
    return true;
}

// Kinds other than the three named, among them the 'practice' sets that drawSet stores, fall
// through to the last text.
std::string kindName(const std::string& kind) {
    if (kind == "real") return "真题模考";
    if (kind == "day") return "每日一题";
    if (kind == "month") return "每月一测";
    return "专项练习";
}

// ---------------------------------------------------------------- projects

Reply getPeojectLeve(const RequestContext& context) {
    // A missing or unreadable CTID is answered with an empty array rather than an error.
    auto rows = Json::array();
    const auto parent = parseId(context.field("CTID").value_or(""));
    if (!parent) return Reply::ofJson(rows);
    // The top level starts with the choice of every category.
    if (*parent == 0) rows.push_back({{"CT_ID", "0"}, {"CT_Name", "全部"}});
    auto row =
        context.db.prepare("SELECT CT_ID, CT_Name FROM project WHERE CT_PID = ? ORDER BY CT_Order, CT_ID");
    row.bind(1, *parent);
    while (row.step())
        rows.push_back({{"CT_ID", row.text(0)}, {"CT_Name", row.text(1)}});
    return Reply::ofJson(rows);
}

// Two levels in one reply: each top-level category with its projects inside, and a mark on those
// the student follows.
Reply getPeojectLeveInfo(const RequestContext& context) {
    auto groups = Json::array();
    // parseId never returns a negative number, so -1 stands for "no such student": the tree is
    // still answered, with no project matched to a real student.
    const long long user = parseId(context.field("UserID").value_or("")).value_or(-1);
    // The EXISTS test leaves out categories that have no projects below them.
    auto group = context.db.prepare("SELECT CT_ID, CT_Name, CT_PID, CT_Order FROM project WHERE CT_PID = 0 "
                                    "AND EXISTS (SELECT 1 FROM project c WHERE c.CT_PID = project.CT_ID) "
                                    "ORDER BY CT_Order, CT_ID");
    // Prepared once and run again for each category; ?1 changes per round while ?2 stays the same
    // student.
    auto child = context.db.prepare(
        "SELECT p.CT_ID, p.CT_Name, p.CT_PID, p.CT_Order, "
        "       EXISTS (SELECT 1 FROM user_project u WHERE u.S_ID = ?2 AND u.CT_ID = p.CT_ID) "
        "  FROM project p WHERE p.CT_PID = ?1 ORDER BY p.CT_Order, p.CT_ID");
    while (group.step()) {
        auto children = Json::array();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so from
        // the second category on the reset must come before bind.
        child.reset();
        child.bind(1, group.integer(0)).bind(2, user);
        while (child.step())
            children.push_back({{"CT_ID", child.text(0)},
                                {"CT_Name", child.text(1)},
                                {"CT_PID", child.text(2)},
                                {"CT_Order", child.text(3)},
                                {"CT_UserStatus", child.integer(4) ? "1" : "0"}});
        groups.push_back({{"CT_ID", group.text(0)},
                          {"CT_Name", group.text(1)},
                          {"CT_PID", group.text(2)},
                          {"CT_Order", group.text(3)},
                          {"CT_Child", std::move(children)}});
    }
    return Reply::ofJson(groups);
}

Reply getUserPeoject(const RequestContext& context) {
    auto rows = Json::array();
    const auto user = parseId(context.field("UserID").value_or(""));
    if (!user) return Reply::ofJson(rows);
    // The LEFT JOIN keeps a followed project in the list even if the row of its category is
    // missing.
    auto row = context.db.prepare("SELECT p.CT_ID, p.CT_Name, p.CT_PID, parent.CT_Name FROM user_project u "
                                  "JOIN project p ON p.CT_ID = u.CT_ID "
                                  "LEFT JOIN project parent ON parent.CT_ID = p.CT_PID "
                                  "WHERE u.S_ID = ? ORDER BY p.CT_PID, p.CT_Order, p.CT_ID");
    row.bind(1, *user);
    while (row.step())
        rows.push_back({{"CT_ID", row.text(0)},
                        {"CT_Name", row.text(1)},
                        {"CT_PID", row.text(2)},
                        {"CT_PName", row.text(3)}});
    return Reply::ofJson(rows);
}

// Follows (or stops following) a project that the question bank holds.
Reply changeUserPeoject(const RequestContext& context, bool follow) {
    const auto user = catalogue::studentId(context, "UserID");
    const auto project = parseId(context.param("ProID"));
    if (!user || !project) return Reply::ofJson(envelope("0", "参数错误"));
    // Only projects below a category count as known. A top-level row has CT_PID 0 and cannot be
    // followed itself.
    auto known = context.db.prepare("SELECT 1 FROM project WHERE CT_ID = ? AND CT_PID <> 0");
    known.bind(1, *project);
    if (!known.step()) return Reply::ofJson(envelope("0", "没有这个科目"));
    context.db.transaction([&] {
        // Both statements take the same two parameters in the same order, so one bind serves them.
        // The reply does not depend on whether a row changed: dropping a project that was not
        // followed still answers "1".
        auto change =
            context.db.prepare(follow ? "INSERT OR IGNORE INTO user_project (S_ID, CT_ID) VALUES (?, ?)"
                                      : "DELETE FROM user_project WHERE S_ID = ? AND CT_ID = ?");
        change.bind(1, *user).bind(2, *project).run();
    });
    return Reply::ofJson(envelope("1", follow ? "添加成功" : "删除成功"));
}

// Predicts a score from the student's answers in one project, together with how many questions
// were answered, how many were right and on how many days.
Reply getPredictionScore(const RequestContext& context) {
    const long long user = parseId(context.param("UserId")).value_or(-1);
    const long long project = parseId(context.param("Pro")).value_or(-1);
    // The latest answer of each question of the project counts.
    auto row = context.db.prepare(R"(
        SELECT COUNT(*), COALESCE(SUM(is_right), 0),
               (SELECT COUNT(DISTINCT date(ua.answered_at + 28800, 'unixepoch')) FROM user_answer ua
                  JOIN question q ON q.id = ua.question_id JOIN subject_node n ON n.id = q.node_id
                 WHERE ua.S_ID = ?1 AND n.project_id = ?2)
          FROM (SELECT ua.question_id, ua.is_right FROM user_answer ua
                  JOIN question q ON q.id = ua.question_id JOIN subject_node n ON n.id = q.node_id
                 WHERE ua.S_ID = ?1 AND n.project_id = ?2
                   AND ua.answered_at = (SELECT MAX(answered_at) FROM user_answer l
                                          WHERE l.S_ID = ua.S_ID AND l.question_id = ua.question_id)
                 GROUP BY ua.question_id))");
    // The added 28800 seconds are eight hours, so days are split at midnight in China: an answer
    // at 17:00 UTC belongs to the next day. The inner GROUP BY leaves one row per question even
    // when two papers hold answers with the same latest time.
    row.bind(1, user).bind(2, project);
    // An aggregate without an outer GROUP BY yields one row even with no answers, so the result of
    // step needs no test here; COALESCE turns the sum over nothing into 0.
    row.step();
    const long long done = row.integer(0);
    const long long right = row.integer(1);
    // Few answers predict little: the score grows toward the right rate as the student practises.
    const double confidence = std::min(1.0, 0.6 + static_cast<double>(done) / 50.0);
    // With nothing answered the score is 0 without evaluating the division.
    const long long score = done ? std::lround(100.0 * right / done * confidence) : 0;
    Json entry;
    entry["UQAllCount"] = std::to_string(done);
    entry["UQPredictionScore"] = std::to_string(score);
    entry["UQRightCount"] = std::to_string(right);
    entry["UQRightPercent"] = catalogue::percent(right, done);
    // The days come from all of the student's answers in the project, not just the latest one of
    // each question.
    entry["UTDayCount"] = row.text(2);
    return Reply::ofJson(Json::array({entry}));
}

// ---------------------------------------------------------------- the subject tree

Json subjectRow(Database& db, long long user, long long node, const std::string& name) {
    // Both counts cover the node and everything below it. DISTINCT makes a question answered in
    // several papers count once, so the student's count cannot exceed the number of questions.
    auto counts = db.prepare(std::string(kSubtree) + R"(
        SELECT (SELECT COUNT(*) FROM question WHERE node_id IN sub),
               (SELECT COUNT(DISTINCT ua.question_id) FROM user_answer ua JOIN question q ON q.id = ua.question_id
                 WHERE ua.S_ID = ?2 AND q.node_id IN sub))");
    counts.bind(1, node).bind(2, user);
    // A select made only of scalar subqueries gives one row for any node, even an unknown one,
    // whose counts are then 0.
    counts.step();
    return {{"SubJectPKID", std::to_string(node)},
            {"SubJectSName", name},
            {"SubQuestionCount", counts.text(0)},
            {"SubUserQuestionCount", counts.text(1)}};
}

// The subjects of a project (level 0), or the children of the node in Pro at `level`.
Reply subjectLevel(const RequestContext& context, int level) {
    // The field Pro has two meanings: the project's id at level 0, the id of the parent node at
    // levels 1 to 3. Both are bound as ?1 below.
    auto rows = Json::array();
    const long long user = parseId(context.param("UserID")).value_or(-1);
    const auto parent = parseId(context.param("Pro"));
    if (!parent) return Reply::ofJson(rows);
    auto node = context.db.prepare(
        level == 0
            ? "SELECT id, name FROM subject_node WHERE project_id = ?1 AND parent_id IS NULL ORDER BY "
              "position, id"
            : "SELECT id, name FROM subject_node WHERE parent_id = ?1 AND level = ?2 ORDER BY position, id");
    node.bind(1, *parent);
    // The level 0 text has no ?2, so binding a second value there would address a parameter that
    // does not exist.
    if (level > 0) node.bind(2, level);
    // The nodes are read out first, then subjectRow runs its own counting query for each; the
    // order of the select carries over to the reply.
    std::vector<std::pair<long long, std::string>> nodes;
    while (node.step())
        nodes.emplace_back(node.integer(0), node.text(1));
    for (const auto& [id, name] : nodes)
        rows.push_back(subjectRow(context.db, user, id, name));
    return Reply::ofJson(rows);
}

// ---------------------------------------------------------------- papers

struct PaperInfo {
    long long id = 0;
    // As stored in the table. This code compares it with 'real', 'day' and 'month', and writes
    // 'practice' for drawn sets.
    std::string kind;
    std::string name;
};

// An unreadable id and an unknown paper both give nothing, so callers need one test for the two.
std::optional<PaperInfo> findPaper(Database& db, const std::string& idText) {
    const auto id = parseId(idText);
    if (!id) return std::nullopt;
    auto row = db.prepare("SELECT id, kind, name FROM paper WHERE id = ?");
    row.bind(1, *id);
    if (!row.step()) return std::nullopt;
    return PaperInfo{row.integer(0), row.text(1), row.text(2)};
}

// How a list writes the rates of a paper the student has not started: the past-paper list writes
// them as fractions ("0.6"), which the client shows times 100; the other lists as percentages.
enum class NewPaperRates { Percent, Fraction };

// A paper as the paper lists show it, with the student's progress on it.
Json paperRow(Database& db, long long user, long long paper, NewPaperRates newRates) {
    // Columns 9 and 10 come from the LEFT JOIN and are NULL while the student has no attempt on
    // this paper. Column 14 adds up each taker's share of right answers between 0 and 1. NULLIF
    // makes the share NULL for a paper without questions, which SUM skips instead of dividing by
    // zero. The columns are read by index below, so a change in the select must be matched there.
    auto row = db.prepare(R"(
        SELECT p.id, p.name, p.all_long, p.kind, p.ym, p.day, p.added_at, p.base_takers,
               (SELECT COUNT(*) FROM paper_question WHERE paper_id = p.id),
               up.status, up.touched_at,
               (SELECT COUNT(*) FROM user_answer WHERE S_ID = ?2 AND paper_id = p.id),
               (SELECT COUNT(*) FROM user_answer WHERE S_ID = ?2 AND paper_id = p.id AND is_right = 1),
               (SELECT COUNT(*) FROM user_paper WHERE paper_id = p.id),
               (SELECT COALESCE(SUM(CAST(r.rights AS REAL) / NULLIF(r.total, 0)), 0) FROM (
                    SELECT (SELECT COUNT(*) FROM user_answer a WHERE a.S_ID = u.S_ID AND a.paper_id = u.paper_id
                                                               AND a.is_right = 1) AS rights,
                           (SELECT COUNT(*) FROM paper_question WHERE paper_id = u.paper_id) AS total
                      FROM user_paper u WHERE u.paper_id = p.id) r)
          FROM paper p LEFT JOIN user_paper up ON up.paper_id = p.id AND up.S_ID = ?2
         WHERE p.id = ?1)");
    row.bind(1, paper).bind(2, user);
    if (!row.step()) return Json::object();
    const long long total = row.integer(8);
    // Anyone with a user_paper row is a taker, whether the paper was handed in or not.
    const long long takers = row.integer(13);
    const long long baseTakers = row.integer(7);
    // Takers before this server's records are counted at a 60% average.
    const double rateSum = row.real(14) + 0.6 * static_cast<double>(baseTakers);
    // Example: takers with shares 0.5 and 1.0 plus 10 earlier ones give a sum of 1.5 + 6 = 7.5
    // over 12 people, shown as "62.50%". With nobody at all, the average is 0 and no division
    // takes place.
    const long long everyone = takers + baseTakers;
    char average[32];
    std::snprintf(average, sizeof average, "%.2f%%", everyone ? 100.0 * rateSum / everyone : 0.0);
    // The date shown is the student's last activity on the paper, or the day the paper was added
    // when there is none.
    const double shownAt = row.isNull(10) ? row.real(6) : row.real(10);
    Json entry;
    entry["TestPaAllLong"] = row.text(2);
    entry["TestPaPKID"] = row.text(0);
    entry["TestPaName"] = row.text(1);
    entry["RightPercent"] = catalogue::percent(row.integer(12), total);
    // A rate stored for this student and paper replaces the computed one, text for text.
    auto written = db.prepare("SELECT rate FROM user_paper_rate WHERE S_ID = ? AND paper_id = ?");
    written.bind(1, user).bind(2, paper);
    if (written.step()) entry["RightPercent"] = written.text(0);
    entry["AverageRightPercent"] = std::string(average);
    // Runs after the stored rate is applied, so for a paper not started "0" wins over it. The
    // fraction has four significant digits: the 62.50% above becomes "0.625". Once an attempt
    // exists, this list shows percentages as the others do.
    if (newRates == NewPaperRates::Fraction && row.isNull(9)) {
        char fraction[32];
        std::snprintf(fraction, sizeof fraction, "%.4g", everyone ? rateSum / everyone : 0.0);
        entry["RightPercent"] = "0";
        entry["AverageRightPercent"] = std::string(fraction);
    }
    // Saved answers over questions, for example "3/10"; wrong answers count as done too.
    entry["HavedoneStr"] = std::to_string(row.integer(11)) + "/" + std::to_string(total);
    entry["CountTest"] = std::to_string(everyone);
    // Empty when there is no attempt, "False" for one that is open, "True" after handing in.
    entry["TestPaperSubStatus"] = row.isNull(9) ? std::string() : row.text(9);
    entry["TestPaperType"] = kindName(row.text(3));
    // The day alone: the history gives it some 70 points before the participants.
    entry["TestPaAddTime"] = catalogue::chinaTime(shownAt, "%Y-%m-%d");
    entry["TestPaperYM"] = row.text(4);
    entry["TestPaperDay"] = row.text(5);
    return entry;
}

// Expects `ids` fully bound, with the paper's id in its first column. The rows keep the order of
// that statement; each one costs a paperRow call.
Reply paperRows(Database& db, long long user, Statement& ids,
                NewPaperRates newRates = NewPaperRates::Percent) {
    std::vector<long long> papers;
    while (ids.step())
        papers.push_back(ids.integer(0));
    auto rows = Json::array();
    for (long long paper : papers)
        rows.push_back(paperRow(db, user, paper, newRates));
    return Reply::ofJson(rows);
}

Reply setTestPaperTypeListInfo(const RequestContext& context) {
    const long long user = parseId(context.param("UserID")).value_or(-1);
    // This list is not paged: every past paper of the project goes into one reply. An unreadable
    // project becomes -1, an id that parseId cannot return.
    auto ids = context.db.prepare(
        "SELECT id FROM paper WHERE kind = 'real' AND project_id = ? ORDER BY added_at DESC");
    ids.bind(1, parseId(context.param("Pro")).value_or(-1));
    return paperRows(context.db, user, ids, NewPaperRates::Fraction);
}

// One page of the daily or monthly papers, newest first; an empty array past the last page.
Reply paperPage(const RequestContext& context, const char* kind) {
    const long long user = parseId(context.param("UserID")).value_or(-1);
    const long long page = catalogue::pageNumber(context.param("Page"));
    // Papers added at the same time are ordered by id as well. Without that tie-break, a paper
    // could appear on two pages or on none.
    auto ids = context.db.prepare("SELECT id FROM paper WHERE kind = ? AND project_id = ? ORDER BY added_at "
                                  "DESC, id DESC LIMIT ? OFFSET ?");
    ids.bind(1, kind).bind(2, parseId(context.param("Pro")).value_or(-1));
    // Page 1 starts at offset 0, page 3 at offset 20.
    ids.bind(3, kListPageSize).bind(4, (page - 1) * kListPageSize);
    return paperRows(context.db, user, ids);
}

Reply getUserTestHistoryByPage(const RequestContext& context) {
    const long long user = parseId(context.param("UserID")).value_or(-1);
    const long long page = catalogue::pageNumber(context.param("Page"));
    // Starts from the attempts, so it holds papers of any kind the student has touched, practice
    // sets included. Saving an answer, restarting or handing in renews touched_at and moves the
    // paper to the front.
    auto ids = context.db.prepare("SELECT p.id FROM user_paper u JOIN paper p ON p.id = u.paper_id "
                                  "WHERE u.S_ID = ? AND p.project_id = ? "
                                  "ORDER BY u.touched_at DESC, p.id DESC LIMIT ? OFFSET ?");
    ids.bind(1, user).bind(2, parseId(context.param("Pro")).value_or(-1));
    ids.bind(3, kListPageSize).bind(4, (page - 1) * kListPageSize);
    return paperRows(context.db, user, ids);
}

// The questions of a paper for the question pages, with the answers the student saved.
Json questionRows(Database& db, long long user, long long paper) {
    auto rows = Json::array();
    // The highest position answered, not the number of answers: with questions 1 and 4 answered it
    // is 4. It is 0 when nothing is saved.
    auto last =
        db.prepare("SELECT COALESCE(MAX(pq.position), 0) FROM user_answer ua "
                   "JOIN paper_question pq ON pq.paper_id = ua.paper_id AND pq.question_id = ua.question_id "
                   "WHERE ua.S_ID = ? AND ua.paper_id = ?");
    last.bind(1, user).bind(2, paper);
    last.step();
    const long long lastAnswered = last.integer(0);
    // The LEFT JOIN keeps unanswered questions, whose answer column is NULL and is written as an
    // empty text below.
    auto row =
        db.prepare("SELECT q.id, q.content, q.choices, q.answer_type, ua.answer FROM paper_question pq "
                   "JOIN question q ON q.id = pq.question_id "
                   "LEFT JOIN user_answer ua ON ua.S_ID = ?2 AND ua.paper_id = pq.paper_id "
                   "                        AND ua.question_id = q.id "
                   "WHERE pq.paper_id = ?1 ORDER BY pq.position");
    row.bind(1, paper).bind(2, user);
    while (row.step()) {
        Json entry;
        entry["TestPaperID"] = std::to_string(paper);
        entry["QuestionPKID"] = row.text(0);
        entry["QuesContent"] = row.text(1);
        entry["QuesAnswerChoice"] = row.text(2);
        entry["QuesAnswerType"] = row.text(3);
        entry["QuesUserAnswer"] = row.isNull(4) ? std::string() : row.text(4);
        // A value of the whole paper, repeated on each row.
        entry["LastAnsNum"] = std::to_string(lastAnswered);
        rows.push_back(std::move(entry));
    }
    return rows;
}

Reply getQuestionTestIdNumInfo(const RequestContext& context) {
    const auto paper = findPaper(context.db, context.param("TestPPKID"));
    if (!paper) return Reply::ofJson(Json::array());
    return Reply::ofJson(questionRows(context.db, parseId(context.param("UserId")).value_or(-1), paper->id));
}

// Makes a practice set of the questions for the student and answers its question rows. Every
// draw is a new set with its own id, carried as TestPaperID on its rows.
Reply drawSet(const RequestContext& context, long long user, long long project, const std::string& name,
              const std::vector<long long>& questions) {
    // Returning here avoids storing a paper without questions when nothing matched the draw.
    if (questions.empty()) return Reply::ofJson(Json::array());
    long long paper = 0;
    // The paper, its questions and the attempt are written in one transaction, so that no
    // half-built set is left behind if an insert fails.
    context.db.transaction([&] {
        auto insert = context.db.prepare("INSERT INTO paper (project_id, kind, name, owner, added_at) "
                                         "VALUES (?, 'practice', ?, ?, ?)");
        insert.bind(1, project).bind(2, name).bind(3, user).bind(4, context.now).run();
        // Has to be read before the next insert, which would replace the last id with that of a
        // paper_question row.
        paper = context.db.lastInsertId();
        auto item = context.db.prepare(
            "INSERT INTO paper_question (paper_id, question_id, position) VALUES (?, ?, ?)");
        for (std::size_t i = 0; i < questions.size(); ++i) {
            item.reset();
            // Positions count from 1. questionRows sorts by them, and its 0 for "nothing answered"
            // relies on no question having position 0.
            item.bind(1, paper).bind(2, questions[i]).bind(3, static_cast<long long>(i + 1)).run();
        }
        // The open attempt makes the set appear in the student's history before the first answer
        // is saved.
        auto attempt = context.db.prepare(
            "INSERT INTO user_paper (S_ID, paper_id, status, touched_at) VALUES (?, ?, 'False', ?)");
        attempt.bind(1, user).bind(2, paper).bind(3, context.now).run();
    });
    // The set is read back through the same function that serves stored papers, so a fresh draw
    // and a reopened one have the same form.
    return Reply::ofJson(questionRows(context.db, user, paper));
}

// Empty text, "abc", "-3" and "0" all give the default of 5; "20" stays 20, and "80" is cut to 50.
long long drawCount(const std::string& text) {
    const auto count = parseId(text);
    if (!count || *count == 0) return kDefaultDraw;
    return std::min(*count, kMostDrawn);
}

// Draws a practice set by node, question type and difficulty. Without a usable node the whole
// project named in Pro is the source.
Reply getQuestionNum(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "UserId");
    if (!user) return Reply::ofJson(Json::array());
    // The most specific node given decides: knowledge point, section, chapter, subject.
    std::optional<long long> node;
    // The keys run from the most specific to the most general, and the first one that parses ends
    // the search; empty fields are passed over.
    for (const char* key : {"NumKId", "NumCCId", "NumCId", "NumSId"}) {
        if (const auto id = parseId(context.param(key))) {
            node = id;
            break;
        }
    }
    long long project = parseId(context.param("Pro")).value_or(-1);
    std::string name = "专项练习";
    if (node) {
        // A given node also decides the project and the name of the set, overriding Pro. An
        // unknown node answers an empty array instead of falling back to the whole project.
        auto row = context.db.prepare("SELECT project_id, name FROM subject_node WHERE id = ?");
        row.bind(1, *node);
        if (!row.step()) return Reply::ofJson(Json::array());
        project = row.integer(0);
        name = row.text(1) + " 专项练习";
    }
    const std::string& type = context.param("QType");
    const std::string& difficulty = context.param("QCulty");
    // Questions the student has not answered yet come first.
    auto pick = context.db.prepare(std::string(kSubtree) + R"(
        SELECT q.id FROM question q JOIN subject_node n ON n.id = q.node_id
         WHERE (?2 = 0 AND n.project_id = ?3 OR ?2 = 1 AND q.node_id IN sub)
           AND (?4 = '' OR q.answer_type = CAST(?4 AS INTEGER))
           AND (?5 = '' OR q.difficulty = ?5)
         ORDER BY EXISTS (SELECT 1 FROM user_answer ua WHERE ua.S_ID = ?6 AND ua.question_id = q.id), q.id
         LIMIT ?7)");
    // ?2 switches the source: 0 takes the project in ?3, 1 takes the subtree of ?1. With no node,
    // -1 merely fills the parameter. EXISTS sorts as 0 before 1, and the id then settles the
    // order, so the same request repeats its questions until some of them are answered.
    pick.bind(1, node.value_or(-1)).bind(2, node ? 1 : 0).bind(3, project);
    // Only "2" and "3" filter by type. Any other value becomes empty text, which switches the
    // condition off in the query instead of matching nothing.
    pick.bind(4, type == "2" || type == "3" ? type : std::string());
    // Likewise, a difficulty other than these three words means any difficulty.
    pick.bind(5, difficulty == "简单" || difficulty == "一般" || difficulty == "困难" ? difficulty
                                                                                      : std::string());
    pick.bind(6, *user).bind(7, drawCount(context.param("Numval")));
    std::vector<long long> questions;
    while (pick.step())
        questions.push_back(pick.integer(0));
    return drawSet(context, *user, project, name, questions);
}

// Makes a practice set from the student's wrong-question book below one node. The project and the
// name come from the node.
Reply getWrongQuestionTest(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "UserID");
    const auto node = parseId(context.param("KeyID"));
    if (!user || !node) return Reply::ofJson(Json::array());
    auto row = context.db.prepare("SELECT project_id, name FROM subject_node WHERE id = ?");
    row.bind(1, *node);
    if (!row.step()) return Reply::ofJson(Json::array());
    const long long project = row.integer(0);
    const std::string name = row.text(1) + " 错题练习";
    auto pick = context.db.prepare(std::string(kSubtree) + R"(
        SELECT q.id FROM user_wrong w JOIN question q ON q.id = w.question_id
         WHERE w.S_ID = ?2 AND q.node_id IN sub ORDER BY w.added_at, q.id LIMIT ?3)");
    // The oldest entries of the book are drawn first, up to the count asked for.
    pick.bind(1, *node).bind(2, *user).bind(3, drawCount(context.param("Numval")));
    std::vector<long long> questions;
    while (pick.step())
        questions.push_back(pick.integer(0));
    return drawSet(context, *user, project, name, questions);
}

// Saves one answer; a wrong answer goes into the wrong-question book, a right one takes the
// question out of it.
Reply getTestPaperAnsSingle(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "UserId");
    const auto paper = parseId(context.param("TestPaperID"));
    const auto question = parseId(context.param("QuestionPKID"));
    if (!user || !paper || !question) return Reply::ofJson(envelope("0", "保存失败"));
    // The join through paper_question makes sure the question belongs to this paper; otherwise
    // nothing is saved.
    auto row = context.db.prepare(
        "SELECT q.right_answer FROM paper_question pq JOIN question q ON q.id = pq.question_id "
        "WHERE pq.paper_id = ? AND pq.question_id = ?");
    row.bind(1, *paper).bind(2, *question);
    if (!row.step()) return Reply::ofJson(envelope("0", "保存失败"));
    const std::string& answer = context.param("QuesRightAns");
    const std::string letters = answerLetters(answer);
    // Order, repeats and separators do not matter: "C、A、" matches a stored "AC", while "A" alone
    // is wrong. An answer without any letter is wrong whatever the stored one is.
    const bool right = !letters.empty() && letters == answerLetters(row.text(0));
    // The answer, the attempt and the wrong-question book change together, so the book cannot
    // disagree with a saved answer after a failure halfway.
    context.db.transaction([&] {
        // One row per student, paper and question: answering again replaces the earlier answer,
        // its result and its time. The text is stored as sent, not reduced to letters.
        auto save = context.db.prepare(
            "INSERT INTO user_answer (S_ID, paper_id, question_id, answer, is_right, answered_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (S_ID, paper_id, question_id) "
            "DO UPDATE SET answer = ?4, is_right = ?5, answered_at = ?6");
        save.bind(1, *user).bind(2, *paper).bind(3, *question).bind(4, answer).bind(5, right ? 1 : 0);
        save.bind(6, context.now).run();
        // On an existing attempt only the time changes, so a paper already handed in keeps its
        // status. A first answer opens the attempt.
        auto attempt = context.db.prepare(
            "INSERT INTO user_paper (S_ID, paper_id, status, touched_at) VALUES (?1, ?2, 'False', ?3) "
            "ON CONFLICT (S_ID, paper_id) DO UPDATE SET touched_at = ?3");
        attempt.bind(1, *user).bind(2, *paper).bind(3, context.now).run();
        // The book is kept per question, not per paper, so a right answer in one paper also
        // removes an entry made in another. OR IGNORE skips a row that conflicts with an existing
        // one and so leaves the older added_at, by which the book is sorted.
        auto book =
            context.db.prepare(right ? "DELETE FROM user_wrong WHERE S_ID = ?1 AND question_id = ?2"
                                     : "INSERT OR IGNORE INTO user_wrong (S_ID, question_id, added_at) "
                                       "VALUES (?1, ?2, ?3)");
        book.bind(1, *user).bind(2, *question);
        // Only the INSERT text has a ?3; the DELETE takes two parameters.
        if (!right) book.bind(3, context.now);
        book.run();
    });
    return Reply::ofJson(envelope("1", "保存成功"));
}

Reply getTestPaperAnswerCard(const RequestContext& context) {
    auto rows = Json::array();
    const long long user = parseId(context.param("UserId")).value_or(-1);
    const auto paper = findPaper(context.db, context.param("TestPPKID"));
    if (!paper) return Reply::ofJson(rows);
    // Both values belong to the whole paper and are repeated on each row of the card.
    auto summary = context.db.prepare(
        "SELECT (SELECT COUNT(*) FROM user_answer WHERE S_ID = ?1 AND paper_id = ?2 AND is_right = 1), "
        "       (SELECT test_time FROM user_paper WHERE S_ID = ?1 AND paper_id = ?2)");
    summary.bind(1, user).bind(2, paper->id);
    summary.step();
    const std::string rightCount = summary.text(0);
    // The time is NULL without an attempt and empty after a restart by setTestPaperNew; both are
    // shown as "00:00".
    const std::string testTime = summary.isNull(1) || summary.text(1).empty() ? "00:00" : summary.text(1);
    auto row = context.db.prepare("SELECT pq.question_id, ua.is_right FROM paper_question pq "
                                  "LEFT JOIN user_answer ua ON ua.S_ID = ?2 AND ua.paper_id = pq.paper_id "
                                  "                        AND ua.question_id = pq.question_id "
                                  "WHERE pq.paper_id = ?1 ORDER BY pq.position");
    row.bind(1, paper->id).bind(2, user);
    while (row.step()) {
        // is_right is saved as 0 or 1, so NULL here comes from the LEFT JOIN and means that the
        // question has no answer.
        const bool done = !row.isNull(1);
        Json entry;
        entry["TestPaperID"] = std::to_string(paper->id);
        entry["QuestionPKID"] = row.text(0);
        entry["QuesRightCount"] = rightCount;
        entry["QuesIsDone"] = done ? "1" : "0";
        // "0" is not answered, "1" right and "2" wrong. The stored 0 for a wrong answer must not
        // be passed on as it is, since "0" already has another meaning here.
        entry["AnswerIsRight"] = !done ? "0" : row.integer(1) ? "1" : "2";
        entry["TestTime"] = testTime;
        rows.push_back(std::move(entry));
    }
    return Reply::ofJson(rows);
}

// Restarts a paper: the student's answers on it are deleted and the attempt is open again without
// a time. Wrong-question entries and favourites stay, as do answers to the same questions in other
// papers.
Reply setTestPaperNew(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "UserId");
    const auto paper = findPaper(context.db, context.param("TestPPKID"));
    if (!user || !paper) return Reply::ofJson(envelope("0", "试卷不存在"));
    context.db.transaction([&] {
        auto clear = context.db.prepare("DELETE FROM user_answer WHERE S_ID = ? AND paper_id = ?");
        clear.bind(1, *user).bind(2, paper->id).run();
        // Inserts an attempt if there was none, so a restart also works on a paper that was never
        // opened, and puts it into the history.
        auto attempt = context.db.prepare(
            "INSERT INTO user_paper (S_ID, paper_id, status, test_time, touched_at) VALUES (?1, ?2, 'False', "
            "'', ?3) "
            "ON CONFLICT (S_ID, paper_id) DO UPDATE SET status = 'False', test_time = '', touched_at = ?3");
        attempt.bind(1, *user).bind(2, paper->id).bind(3, context.now).run();
    });
    return Reply::ofJson(envelope("1", "可以重新答题"));
}

// Marks the attempt as handed in. Nothing is graded here, because getTestPaperAnsSingle has stored
// the result of each answer; unanswered questions simply have no row.
Reply getTestPaperSubmit(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "UserId");
    const auto paper = findPaper(context.db, context.param("TestPaperID"));
    if (!user || !paper) return Reply::ofJson(envelope("0", "试卷不存在"));
    // A time the clocks cannot have written is kept as none rather than refusing the paper.
    const std::string& sent = context.param("TestTime");
    // "75:30" is kept as sent, while "12:3" or an empty text becomes "00:00".
    const std::string time = isTestTime(sent) ? sent : "00:00";
    context.db.transaction([&] {
        // Handing in again overwrites the time of the earlier submission.
        auto attempt = context.db.prepare(
            "INSERT INTO user_paper (S_ID, paper_id, status, test_time, touched_at) VALUES (?1, ?2, 'True', "
            "?3, ?4) "
            "ON CONFLICT (S_ID, paper_id) DO UPDATE SET status = 'True', test_time = ?3, touched_at = ?4");
        attempt.bind(1, *user).bind(2, paper->id).bind(3, time).bind(4, context.now).run();
    });
    return Reply::ofJson(envelope("1", "交卷成功"));
}

// ---------------------------------------------------------------- analysis and review trees

// One question with its analysis, as the analysis pages show it. answer: the student's answer
// (none when not answered).
Json analysedRow(Database& db, long long user, long long question, long long paper, long long number,
                 long long count, const std::optional<std::string>& answer) {
    // The last two counts cover the answers of all students in all papers and give the question's
    // overall right rate. ?2 is needed only for the favourite mark.
    auto row = db.prepare(R"(
        SELECT q.content, q.choices, q.right_answer, q.answer_type, q.difficulty, q.tag, q.analysis, q.author,
               n.name, EXISTS (SELECT 1 FROM user_collect c WHERE c.S_ID = ?2 AND c.question_id = q.id),
               (SELECT COUNT(*) FROM user_answer WHERE question_id = q.id),
               (SELECT COUNT(*) FROM user_answer WHERE question_id = q.id AND is_right = 1)
          FROM question q JOIN subject_node n ON n.id = q.node_id WHERE q.id = ?1)");
    row.bind(1, question).bind(2, user);
    // The inner join also drops a question whose node is missing; the caller then gets an empty
    // object.
    if (!row.step()) return Json::object();
    const std::string rightAnswer = answerLetters(row.text(2));
    // Reduced to letters as the right answer is, so that the two can be compared directly.
    const std::string given = answer ? answerLetters(*answer) : std::string();
    Json entry;
    entry["UserId"] = user;
    entry["TestPaperPKID"] = paper;
    entry["QuestionPKID"] = question;
    entry["AllQuesCount"] = std::to_string(count);
    entry["PaperQuesNUM"] = std::to_string(number);
    entry["QuesContent"] = row.text(0);
    entry["QuesAnswerChoice"] = row.text(1);
    // A question reached outside any paper and never answered has no answer at all (null).
    entry["TestPaperAns"] = answer || paper ? Json(given) : Json(nullptr);
    entry["QuesRightAns"] = rightAnswer;
    entry["RightPersent"] = catalogue::percent(row.integer(11), row.integer(10));
    entry["QuesAboutKeyP"] = row.text(8);
    entry["QuesAnswerType"] = row.integer(3) == 3 ? "多选题" : "单选题";
    entry["QuesType"] = "客观题";
    entry["QuesTime"] = "2";
    entry["QuesDifficulty"] = row.text(4);
    entry["QuesRecommend"] = 0;
    // 0 is not answered, 1 right, 2 wrong. The result is worked out anew from the letters instead
    // of read from is_right, so a changed right answer shows here at once. An answer saved without
    // letters differs from a right answer that has some, and gives 2.
    entry["AnsResult"] = !answer ? 0 : given == rightAnswer ? 1 : 2;
    entry["SubTim"] = row.text(5);
    // A row in this table replaces the tag set above, even when its value is NULL, which is then
    // sent as null. Without a row the tag stays.
    auto subTim = db.prepare("SELECT sub_tim FROM question_sub_tim WHERE question_id = ?");
    subTim.bind(1, question);
    if (subTim.step()) entry["SubTim"] = subTim.isNull(0) ? Json(nullptr) : Json(subTim.text(0));
    entry["QuesIsCollect"] = row.integer(9) ? "1" : "0";
    // The question's own analysis (none when empty), then any further ones in order.
    auto analyses = Json::array();
    if (!row.text(6).empty())
        analyses.push_back({{"KeyPAuthor", row.text(7)}, {"KeyPContent", row.text(6)}, {"KeyPConType", "1"}});
    auto more =
        db.prepare("SELECT author, content FROM question_analysis WHERE question_id = ? ORDER BY position");
    // Entries from this table are added even if the question has no analysis of its own; with
    // neither, the array is empty.
    more.bind(1, question);
    while (more.step())
        analyses.push_back(
            {{"KeyPAuthor", more.text(0)}, {"KeyPContent", more.text(1)}, {"KeyPConType", "1"}});
    entry["KeyPContent"] = std::move(analyses);
    return entry;
}

// Serves both analysis pages: all questions of a paper, or just those answered wrongly.
Reply paperAnalysis(const RequestContext& context, bool wrongOnly) {
    auto rows = Json::array();
    const long long user = parseId(context.param("UserId")).value_or(-1);
    const auto paper = findPaper(context.db, context.param("TestPPKID"));
    if (!paper) return Reply::ofJson(rows);
    // Position and count refer to the whole paper, also in the list of wrong answers: if questions
    // 2 and 5 of 10 were wrong, they are numbered 2 and 5 with a total of 10.
    auto row = context.db.prepare("SELECT pq.question_id, pq.position, ua.answer, ua.is_right, "
                                  "       (SELECT COUNT(*) FROM paper_question WHERE paper_id = ?1) "
                                  "  FROM paper_question pq "
                                  "  LEFT JOIN user_answer ua ON ua.S_ID = ?2 AND ua.paper_id = pq.paper_id "
                                  "                          AND ua.question_id = pq.question_id "
                                  " WHERE pq.paper_id = ?1 ORDER BY pq.position");
    row.bind(1, paper->id).bind(2, user);
    struct Item {
        long long question, position, count;
        std::optional<std::string> answer;
        // True only for an answer saved as wrong; an unanswered question has NULL in is_right and
        // is not part of the wrong list.
        bool wrong;
    };
    std::vector<Item> items;
    while (row.step())
        items.push_back({row.integer(0), row.integer(1), row.integer(4), row.optionalText(2),
                         !row.isNull(3) && !row.integer(3)});
    for (const auto& item : items)
        if (!wrongOnly || item.wrong)
            rows.push_back(analysedRow(context.db, user, item.question, paper->id, item.position, item.count,
                                       item.answer));
    return Reply::ofJson(rows);
}

// The review trees: the student's wrong questions or favourites, by node.
struct ReviewBook {
    // Joined into the SQL text, since a table name cannot be a bound parameter. It must therefore
    // remain a constant of this code and never come from a request.
    const char* table; // user_wrong or user_collect
};
constexpr ReviewBook kWrongBook{"user_wrong"};
constexpr ReviewBook kCollectBook{"user_collect"};

// Expects `nodes` to be bound and to give id, name and level in that order. Each node is counted
// with its whole subtree, so a chapter appears even if its entries hang on nodes further down.
Json reviewNodes(Database& db, const ReviewBook& book, long long user, Statement& nodes) {
    std::vector<std::tuple<long long, std::string, long long>> found;
    while (nodes.step())
        found.emplace_back(nodes.integer(0), nodes.text(1), nodes.integer(2));
    auto count =
        db.prepare(std::string(kSubtree) + " SELECT COUNT(*) FROM " + book.table +
                   " b JOIN question q ON q.id = b.question_id WHERE b.S_ID = ?2 AND q.node_id IN sub");
    auto rows = Json::array();
    for (const auto& [id, name, level] : found) {
        // The counting statement is shared by all nodes and must be reset before it takes the next
        // id.
        count.reset();
        count.bind(1, id).bind(2, user);
        count.step();
        // Nodes without an entry of this student are left out, so the tree shows only branches
        // that lead to questions.
        if (count.integer(0) == 0) continue;
        Json entry;
        entry["SubJectID"] = std::to_string(id);
        entry["SubJectName"] = name;
        // Levels are stored one lower than they are sent: level 0 becomes "1", level 3 becomes
        // "4".
        entry["SubJectKeyType"] = std::to_string(level + 1);
        entry["SubJectQuesNum"] = count.text(0);
        rows.push_back(std::move(entry));
    }
    return rows;
}

Reply reviewRoots(const RequestContext& context, const ReviewBook& book) {
    const long long user = parseId(context.param("UserID")).value_or(-1);
    auto nodes = context.db.prepare("SELECT id, name, level FROM subject_node WHERE project_id = ? "
                                    "AND parent_id IS NULL ORDER BY position, id");
    nodes.bind(1, parseId(context.param("Pro")).value_or(-1));
    return Reply::ofJson(reviewNodes(context.db, book, user, nodes));
}

// Looks up children by parent alone, so one handler serves every depth of the tree; each child's
// own level supplies its key type.
Reply reviewChildren(const RequestContext& context, const ReviewBook& book) {
    const long long user = parseId(context.param("UserID")).value_or(-1);
    auto nodes = context.db.prepare(
        "SELECT id, name, level FROM subject_node WHERE parent_id = ? ORDER BY position, id");
    nodes.bind(1, parseId(context.param("KeyID")).value_or(-1));
    return Reply::ofJson(reviewNodes(context.db, book, user, nodes));
}

// The questions of the book under a node, each with the student's last answer to it.
Reply reviewQuestions(const RequestContext& context, const ReviewBook& book) {
    auto rows = Json::array();
    const long long user = parseId(context.param("UserID")).value_or(-1);
    const auto node = parseId(context.param("KeyID"));
    if (!node) return Reply::ofJson(rows);
    // The two subqueries sort the same way, so that the answer and the paper come from the latest
    // saved answer. Both are NULL for a favourite that was never answered.
    auto row = context.db.prepare(
        std::string(kSubtree) + " SELECT q.id, " +
        "(SELECT ua.answer FROM user_answer ua WHERE ua.S_ID = ?2 AND ua.question_id = q.id "
        "  ORDER BY ua.answered_at DESC LIMIT 1), "
        "(SELECT ua.paper_id FROM user_answer ua WHERE ua.S_ID = ?2 AND ua.question_id = q.id "
        "  ORDER BY ua.answered_at DESC LIMIT 1) FROM " +
        book.table + " b JOIN question q ON q.id = b.question_id " +
        "WHERE b.S_ID = ?2 AND q.node_id IN sub ORDER BY b.added_at, q.id");
    row.bind(1, *node).bind(2, user);
    std::vector<std::tuple<long long, std::optional<std::string>, long long>> found;
    // Paper 0 stands for "outside any paper". Together with a missing answer it makes analysedRow
    // send null instead of an empty answer.
    while (row.step())
        found.emplace_back(row.integer(0), row.optionalText(1), row.isNull(2) ? 0 : row.integer(2));
    long long number = 0;
    // The numbering runs over this list, from 1 to its length, and not over the papers the answers
    // came from.
    for (const auto& [question, answer, paper] : found)
        rows.push_back(analysedRow(context.db, user, question, paper, ++number,
                                   static_cast<long long>(found.size()), answer));
    return Reply::ofJson(rows);
}

// A switch with one request for both directions: a favourite is removed, any other known question
// is added.
Reply setUserQuesCollect(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "UserId");
    const auto question = parseId(context.param("QuestPKID"));
    if (!user || !question) return Reply::ofJson(envelope("0", "操作失败"));
    auto known = context.db.prepare("SELECT 1 FROM question WHERE id = ?");
    known.bind(1, *question);
    if (!known.step()) return Reply::ofJson(envelope("0", "操作失败"));
    bool added = false;
    context.db.transaction([&] {
        // Deleting first shows whether the question was a favourite, without a separate query.
        auto remove = context.db.prepare("DELETE FROM user_collect WHERE S_ID = ? AND question_id = ?");
        remove.bind(1, *user).bind(2, *question).run();
        // Leaves only the lambda, with `added` still false. changes() must be read right after the
        // DELETE, because a later statement would overwrite it.
        if (context.db.changes() > 0) return;
        auto add =
            context.db.prepare("INSERT INTO user_collect (S_ID, question_id, added_at) VALUES (?, ?, ?)");
        add.bind(1, *user).bind(2, *question).bind(3, context.now).run();
        added = true;
    });
    // "2" means added, "1" removed and "0" above refused; the caller can tell from the code which
    // way the switch went.
    return Reply::ofJson(added ? envelope("2", "收藏成功") : envelope("1", "已取消收藏"));
}

} // namespace

void registerAppQuestionBank(MethodRegistry& registry) {
    const std::string service = "AppQuestionBank.asmx/";
    // Captures `service` by reference, which is sound because the helper is used only inside this
    // function. The key lists spell the student's field as the handler reads it, UserID in some
    // methods and UserId in others, so a change must be made in both places.
    const auto student = [&](const char* method, std::vector<std::string> keys, MethodHandler handler) {
        registry.add({.path = service + method, .field = "Student", .keys = std::move(keys)},
                     std::move(handler));
    };
    registry.add({.path = service + "GetPeojectLeve", .field = "CTID"}, getPeojectLeve);
    registry.add({.path = service + "GetPeojectLeveInfo", .field = "UserID"}, getPeojectLeveInfo);
    registry.add({.path = service + "GetUserPeoject", .field = "UserID"}, getUserPeoject);
    registry.add({.path = service + "SubmitUserPeoject", .field = "UserPro", .keys = {"UserID", "ProID"}},
                 [](const RequestContext& context) { return changeUserPeoject(context, true); });
    registry.add({.path = service + "DeleteUserPeoject", .field = "UserPro", .keys = {"UserID", "ProID"}},
                 [](const RequestContext& context) { return changeUserPeoject(context, false); });
    // The four tree methods differ only in the level passed on. From level 1 down, the client
    // sends the id of the chosen node in Pro.
    student("SetSubjectList", {"UserID", "Pro"}, [](const RequestContext& c) { return subjectLevel(c, 0); });
    student("SetChaptersList", {"UserID", "Pro"}, [](const RequestContext& c) { return subjectLevel(c, 1); });
    student("SetChaptersCBelongList", {"UserID", "Pro"},
            [](const RequestContext& c) { return subjectLevel(c, 2); });
    student("SetKeyPoingList", {"UserID", "Pro"}, [](const RequestContext& c) { return subjectLevel(c, 3); });
    student("SetTestPaperTypeListInfo", {"UserID", "Pro"}, setTestPaperTypeListInfo);
    student("GetPredictionScore", {"UserId", "Pro"}, getPredictionScore);
    student("GetQuestionTestIdNumInfo", {"UserId", "TestPPKID"}, getQuestionTestIdNumInfo);
    student("GetTestPaperAnsSingle", {"UserId", "TestPaperID", "QuestionPKID", "QuesRightAns"},
            getTestPaperAnsSingle);
    student("GetQuestionNum",
            {"UserId", "QType", "QCulty", "QIsTop", "NumSId", "NumCId", "NumCCId", "NumKId", "Numval", "Pro"},
            getQuestionNum);
    student("GetTestPaperUserAnswerInfo", {"UserId", "TestPPKID"},
            [](const RequestContext& c) { return paperAnalysis(c, false); });
    student("GetTestPaperUserWrongAnswerInfo", {"UserId", "TestPPKID"},
            [](const RequestContext& c) { return paperAnalysis(c, true); });
    student("SetUserQuesCollect", {"UserId", "QuestPKID"}, setUserQuesCollect);
    student("GetTestPaperAnswerCard", {"UserId", "TestPPKID"}, getTestPaperAnswerCard);
    student("GetDaysTestPaperListByPage", {"UserID", "Pro", "Page"},
            [](const RequestContext& c) { return paperPage(c, "day"); });
    student("GetMonthsTestPaperListByPage", {"UserID", "Pro", "Page"},
            [](const RequestContext& c) { return paperPage(c, "month"); });
    student("GetUserTestHistoryByPage", {"UserID", "Pro", "Page"}, getUserTestHistoryByPage);
    student("SetTestPaperNew", {"UserId", "TestPPKID"}, setTestPaperNew);
    student("GetTestPaperSubmit", {"UserId", "TestPaperID", "TestTime"}, getTestPaperSubmit);
    // The review methods come in pairs with the same handlers; the constant book passed in decides
    // between favourites and wrong questions.
    student("GetUserCollectTypeByPro", {"UserID", "Pro"},
            [](const RequestContext& c) { return reviewRoots(c, kCollectBook); });
    student("GetUserCollectTypeChild", {"UserID", "KeyID", "KeyType"},
            [](const RequestContext& c) { return reviewChildren(c, kCollectBook); });
    student("GetUserWrongTypeByPro", {"UserID", "Pro"},
            [](const RequestContext& c) { return reviewRoots(c, kWrongBook); });
    student("GetUserWrongTypeChild", {"UserID", "KeyID", "KeyType"},
            [](const RequestContext& c) { return reviewChildren(c, kWrongBook); });
    student("GetUserWrongQuesInfo", {"UserID", "KeyID", "KeyType"},
            [](const RequestContext& c) { return reviewQuestions(c, kWrongBook); });
    student("GetUserCollectQuesInfo", {"UserID", "KeyID", "KeyType"},
            [](const RequestContext& c) { return reviewQuestions(c, kCollectBook); });
    student("GetWrongQuestionTest", {"UserID", "KeyID", "KeyType", "Numval", "Pro"}, getWrongQuestionTest);
}

} // namespace server
