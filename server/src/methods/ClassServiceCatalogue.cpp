// ClassService.asmx, the course catalogue: categories with their course counts, the course list
// of a category page by page, and the detail of a class type with its types, teaching areas and
// sub-areas.
#include "methods/CatalogueSupport.h"

namespace server {

namespace {

using catalogue::Json;

// Used for the LIMIT, the OFFSET and ClassMaxPage alike, which have to agree.
constexpr long long kCoursePageSize = 4;

// The face-to-face class type: its id depends on the teaching area and sub-area chosen, so the class
// type list names none for it, and the course's areas are the face-to-face ones.
constexpr const char* kFaceToFace = "面授课程";

// Courses of a category and of the categories under it; category 0 is every course.
constexpr const char* kInCategory =
    "(?1 = 0 OR c.CT_ID = ?1 OR c.CT_ID IN (SELECT CT_ID FROM project WHERE CT_PID = ?1))";

// Starts with a fixed row of id 0 for the whole catalogue; kInCategory reads that same 0 as every
// course, so the two belong together.
Reply getClassPeoject(const RequestContext& context) {
    auto rows = Json::array();
    auto all = context.db.prepare("SELECT COUNT(*) FROM catalogue_course");
    all.step();
    rows.push_back({{"CT_NAME", "全部"}, {"CT_ID", "0"}, {"ClassCount", all.text(0)}});
    // Lists the top categories, those with CT_PID 0. Each count takes in the category's own
    // courses and those of its direct children; a third level would not be counted.
    auto row = context.db.prepare(
        "SELECT p.CT_Name, p.CT_ID, (SELECT COUNT(*) FROM catalogue_course c WHERE c.CT_ID = p.CT_ID "
        "       OR c.CT_ID IN (SELECT CT_ID FROM project WHERE CT_PID = p.CT_ID)) "
        "  FROM project p WHERE p.CT_PID = 0 ORDER BY p.CT_Order, p.CT_ID");
    while (row.step())
        rows.push_back({{"CT_NAME", row.text(0)}, {"CT_ID", row.text(1)}, {"ClassCount", row.text(2)}});
    return Reply::ofJson(rows);
}

// One page of the courses of a category; every row carries the number of pages. Past the last
// page the list is empty.
Reply getClassListArr(const RequestContext& context) {
    // The reply stays an array in the early exits too: a Pro that is no id and page "0" both give
    // [].
    auto rows = Json::array();
    const auto category = parseId(context.param("Pro"));
    if (!category) return Reply::ofJson(rows);
    // Page "0" (the list's pull-down) has no rows.
    if (context.param("Page") == "0") return Reply::ofJson(rows);
    const long long page = catalogue::pageNumber(context.param("Page"));
    // kInCategory names its parameter ?1 in several places, so one bind serves them; the list
    // query numbers its own ?2 and ?3 to follow on.
    auto count =
        context.db.prepare(std::string("SELECT COUNT(*) FROM catalogue_course c WHERE ") + kInCategory);
    count.bind(1, *category);
    count.step();
    const std::string pages = std::to_string(catalogue::pageCount(count.integer(0), kCoursePageSize));
    // A course may have several class types, but its row shows one: the subquery picks the type
    // with the lowest position, and that type's times, prices and id go into the row.
    auto row = context.db.prepare(
        std::string(
            "SELECT c.C_ID, c.C_Name, c.NClass_PingjiaVal, c.NClass_StudyPeople, t.ClassTypeStartTime, "
            "       t.ClassTypeEndTime, c.Teachers, c.ClassPic, t.ClassTypeStudyTime, t.ClassTypeSalePrice, "
            "       t.ClassTypeID, c.ProFileName, t.ClassTypePrice "
            "  FROM catalogue_course c JOIN class_type t ON t.ClassTypeID = "
            "       (SELECT ClassTypeID FROM class_type WHERE course_id = c.C_ID ORDER BY position LIMIT 1) "
            " WHERE ") +
        kInCategory + " ORDER BY c.position, c.C_ID LIMIT ?2 OFFSET ?3");
    // Page 3 binds LIMIT 4 and OFFSET 8.
    row.bind(1, *category).bind(2, kCoursePageSize).bind(3, (page - 1) * kCoursePageSize);
    while (row.step()) {
        Json entry;
        entry["C_ID"] = row.text(0);
        entry["C_Name"] = row.text(1);
        entry["NClass_PingjiaVal"] = row.text(2);
        entry["NClass_StudyPeople"] = row.text(3);
        entry["C_StartTime"] = row.text(4);
        entry["C_EndTime"] = row.text(5);
        entry["Teachers"] = row.text(6);
        entry["ClassPic"] = siteAddress(context, row.text(7));
        entry["ClassTypeStudyTime"] = row.text(8);
        // The indexes follow the SELECT list and not the order of the keys: ClassTypePrice is
        // column 12, ClassTypeSalePrice column 9.
        entry["ClassTypePrice"] = row.text(12);
        entry["ClassTypeSalePrice"] = row.text(9);
        entry["ClassTypeIDVal"] = row.text(10);
        entry["ClassMaxPage"] = pages;
        entry["ProFileName"] = row.text(11);
        rows.push_back(std::move(entry));
    }
    return Reply::ofJson(rows);
}

// Lists the sub-areas of one area of a course and marks the one shown. An empty typeName lets
// class types of every name through; current 0 means that none is chosen, and then the first row
// by position is marked.
Json areaChildren(Database& db, long long course, const std::string& area, const std::string& typeName,
                  long long current) {
    auto rows = Json::array();
    auto row =
        db.prepare("SELECT area_child, ClassTypeID FROM class_type WHERE course_id = ?1 AND area_name = ?2 "
                   "AND (?3 = '' OR type_name = ?3) ORDER BY position");
    // ?3 is both tested for empty and compared with type_name, so this one bind switches the
    // filter off or on.
    row.bind(1, course).bind(2, area).bind(3, typeName);
    bool first = true;
    while (row.step()) {
        // Without a current class type the first sub-area is the one shown.
        const bool now = current ? row.integer(1) == current : first;
        first = false;
        rows.push_back({{"ClassTypeAreaChildName", row.text(0)},
                        {"ClassTypeAreaChildNow", now ? "1" : "0"},
                        {"ClassTypeNewID", row.text(1)}});
    }
    return rows;
}

// Finds the class type asked for together with its course, then gathers the lists around it: type
// names, areas, sub-areas and teachers. The row's own type name and area decide which type and
// which area get a Now of "1".
Reply getClassDetails(const RequestContext& context) {
    auto rows = Json::array();
    const auto id = parseId(context.param("ClassTypeID"));
    if (!id) return Reply::ofJson(rows);
    auto row = context.db.prepare(
        "SELECT c.C_ID, c.C_Name, t.type_name, t.area_name, t.ClassTypeSalePrice, t.ClassTypePrice, "
        "       t.ClassTypeStudyTime, t.ClassTypeStartTime, t.ClassTypeEndTime, t.ClassTypeBuy "
        "  FROM class_type t JOIN catalogue_course c ON c.C_ID = t.course_id WHERE t.ClassTypeID = ?");
    row.bind(1, *id);
    if (!row.step()) return Reply::ofJson(rows);
    const long long course = row.integer(0);
    const std::string typeName = row.text(2);
    const std::string area = row.text(3);

    auto types = Json::array();
    // A type name can occur in several areas and sub-areas, so the grouping gives one entry per
    // name, with its lowest ClassTypeID as the id to open.
    auto type = context.db.prepare("SELECT type_name, MIN(ClassTypeID) FROM class_type WHERE course_id = ? "
                                   "GROUP BY type_name ORDER BY MIN(position)");
    type.bind(1, course);
    while (type.step())
        types.push_back({{"ClassTypeTypeName", type.text(0)},
                         {"ClassTypeTypeNow", type.text(0) == typeName ? "1" : "0"},
                         {"ClassTypeNewID", type.text(0) == kFaceToFace ? "" : type.text(1)}});
    // If the course has a face-to-face type, the areas are taken from it even while another type
    // is shown; else they come from the type shown.
    auto faceToFace = context.db.prepare("SELECT 1 FROM class_type WHERE course_id = ? AND type_name = ?");
    faceToFace.bind(1, course).bind(2, kFaceToFace);
    const std::string areaType = faceToFace.step() ? kFaceToFace : typeName;
    auto areas = Json::array();
    auto areaRow =
        context.db.prepare("SELECT area_name FROM class_type WHERE course_id = ? AND type_name = ? "
                           "GROUP BY area_name ORDER BY MIN(position)");
    areaRow.bind(1, course).bind(2, areaType);
    // An area is marked when its name fits and the type shown is the one the areas come from. With
    // another type shown in a course that also has the face-to-face one, no area is marked, even
    // one of the same name.
    while (areaRow.step())
        areas.push_back({{"ClassTypeAreaName", areaRow.text(0)},
                         {"ClassTypeAreaNow", areaRow.text(0) == area && typeName == areaType ? "1" : "0"}});
    auto teachers = Json::array();
    auto teacher = context.db.prepare(
        "SELECT ClassTypeTeacherName, ClassTypeTeacherPic, ClassTypeTeacherInfo, ClassTypeTeachingCSAT, "
        "       ClassTypeTeachingClass FROM course_teacher WHERE course_id = ? ORDER BY position");
    teacher.bind(1, course);
    // A teacher without a picture keeps an empty text instead of going through siteAddress.
    while (teacher.step())
        teachers.push_back({{"ClassTypeTeacherName", teacher.text(0)},
                            {"ClassTypeTeacherPic", teacher.text(1).empty() ? "" : siteAddress(context, teacher.text(1))},
                            {"ClassTypeTeacherInfo", teacher.text(2)},
                            {"ClassTypeTeachingCSAT", teacher.text(3)},
                            {"ClassTypeTeachingClass", teacher.text(4)}});

    Json entry;
    entry["ClassID"] = std::to_string(course);
    entry["ClassTypeID"] = std::to_string(*id);
    entry["ClassName"] = row.text(1);
    entry["ClassTypeSalePrice"] = row.text(4);
    entry["ClassTypePrice"] = row.text(5);
    entry["ClassTypeStudyTime"] = row.text(6);
    entry["ClassTypeStartTime"] = row.text(7);
    entry["ClassTypeEndTime"] = row.text(8);
    entry["ClassTypeTypeVal"] = std::move(types);
    entry["ClassTypeArea"] = std::move(areas);
    // Passing *id marks the sub-area of the class type asked for, and not simply the first one.
    entry["ClassTypeAreaChild"] = areaChildren(context.db, course, area, typeName, *id);
    entry["ClassTypeTeachers"] = std::move(teachers);
    entry["ClassTypeBuy"] = siteAddress(context, row.text(9));
    rows.push_back(std::move(entry));
    return Reply::ofJson(rows);
}

// Answers an area newly chosen on a course: no type name and no current id are passed, so the
// sub-areas of that area come back whatever their type name, with the first one marked.
Reply getClassTypeAreaChild(const RequestContext& context) {
    const auto course = parseId(context.param("ClassID"));
    if (!course) return Reply::ofJson(Json::array());
    return Reply::ofJson(areaChildren(context.db, *course, context.param("ClassTypeArea"), "", 0));
}

} // namespace

// The three methods with parameters name them in keys; none of the four sets isSigned.
void registerClassServiceCatalogue(MethodRegistry& registry) {
    const std::string service = "ClassService.asmx/";
    registry.add({.path = service + "GetClassPeoject"}, getClassPeoject);
    registry.add({.path = service + "GetClassListArr", .field = "Class", .keys = {"Pro", "Page"}},
                 getClassListArr);
    registry.add({.path = service + "GetClassDetails", .field = "Class", .keys = {"ClassTypeID"}},
                 getClassDetails);
    registry.add(
        {.path = service + "GetClassTypeAreaChild", .field = "Class", .keys = {"ClassID", "ClassTypeArea"}},
        getClassTypeAreaChild);
}

} // namespace server
