#include "platform/render/ViewContent.h"

#include "platform/render/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MovieView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

namespace render {

namespace {

const ui::Color kHairline = ui::Color::rgb(0, 0, 0, 0.3);
const ui::Color kPlaceholderText = ui::Color::rgb(199, 199, 205);

ui::Rect localBounds(const ui::View& view) {
    return {{0, 0}, view.bounds().size};
}

ui::Rect inset(ui::Rect r, const ui::EdgeInsets& e) {
    return {r.x() + e.left, r.y() + e.top, r.width() - e.left - e.right, r.height() - e.top - e.bottom};
}

// Where an image of a given size goes in a box for a content mode. An image of unknown size fills
// the box (it has no size of its own to keep).
ui::Rect placeImage(ui::Size image, ui::Rect box, ui::ContentMode mode) {
    if (image.isEmpty() || mode == ui::ContentMode::ScaleToFill) return box;
    double w = image.width, h = image.height;
    switch (mode) {
    case ui::ContentMode::ScaleAspectFit:
    case ui::ContentMode::ScaleAspectFill: {
        double sx = box.width() / w, sy = box.height() / h;
        double s = mode == ui::ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        w *= s;
        h *= s;
        return {box.midX() - w / 2, box.midY() - h / 2, w, h};
    }
    case ui::ContentMode::Top:
        return {box.midX() - w / 2, box.y(), w, h};
    case ui::ContentMode::Bottom:
        return {box.midX() - w / 2, box.maxY() - h, w, h};
    case ui::ContentMode::Left:
        return {box.x(), box.midY() - h / 2, w, h};
    case ui::ContentMode::Right:
        return {box.maxX() - w, box.midY() - h / 2, w, h};
    default:
        return {box.midX() - w / 2, box.midY() - h / 2, w, h};
    }
}

void drawLabel(Painter& p, ui::Label& label) {
    if (label.text().empty()) return;
    ui::TextLayout layout = label.textLayout();
    // The layout keeps the text inside the bounds; only a box narrower than one character or lower
    // than one line has glyphs to cut.
    p.save();
    p.clip(localBounds(label));
    p.textLayout(layout, 0, label.textTop(layout), label.bounds().width(), label.textAlignment(),
                 label.textColor());
    p.restore();
}

// Where the image and the title of a button go. Each has its own box, the content inset by its edge
// insets, and is placed in it as if the other stood beside it, the pair aligned as the button says
// (centred by default); the image shrinks to fit its box, and the title takes no more of its box
// than the image leaves, so a box too narrow for both holds the image and a shortened title.
struct ButtonParts {
    ui::Rect image;
    ui::Rect title;
};

ButtonParts placeButtonParts(const ui::Button& button, ui::Rect content, ui::Size image, double titleWidth) {
    const ui::Rect imageBox = inset(content, button.imageEdgeInsets());
    const ui::Rect titleBox = inset(content, button.titleEdgeInsets());
    if (image.width > imageBox.width() || image.height > imageBox.height()) {
        const double s =
            std::max(0.0, std::min(imageBox.width() / image.width, imageBox.height() / image.height));
        image = {image.width * s, image.height * s};
    }
    // The left edge of the pair in a box, and the title's share of it.
    auto start = [&](ui::Rect box, double& share) {
        share = std::min(titleWidth, std::max(0.0, box.width() - image.width));
        const double total = image.width + share;
        switch (button.contentHorizontalAlignment()) {
        case ui::Button::HorizontalAlignment::Left:
            return box.x();
        case ui::Button::HorizontalAlignment::Right:
            return box.maxX() - total;
        case ui::Button::HorizontalAlignment::Center:
            break;
        }
        return box.midX() - total / 2;
    };
    double unused = 0, share = 0;
    ButtonParts parts;
    parts.image = {start(imageBox, unused), imageBox.midY() - image.height / 2, image.width, image.height};
    // The title keeps the content's height, centred where its box is.
    const double titleX = start(titleBox, share) + image.width;
    parts.title = {titleX, titleBox.midY() - content.height() / 2, share, content.height()};
    return parts;
}

void drawButton(Painter& p, ui::Button& button) {
    ui::Rect box = localBounds(button);
    if (auto background = button.currentBackgroundImage()) p.image(*background, box);
    ui::Rect content = inset(box, button.contentEdgeInsets());
    auto image = button.currentImage();
    std::string title = button.currentTitle();
    const ui::Font font = button.font();
    ui::Size imageSize;
    if (image) {
        imageSize = p.imageSize(*image);
        if (imageSize.isEmpty()) {
            // A picture of unknown size: a square, as large as a title line beside a title, else as
            // large as the content allows.
            double side = title.empty() ? std::min(content.width(), content.height())
                                        : std::min(content.height(), font.lineHeight() + 4);
            imageSize = {side, side};
        }
    }
    const double titleWidth = title.empty() ? 0 : std::ceil(p.measure(title, font));
    const ButtonParts parts = placeButtonParts(button, content, imageSize, titleWidth);
    if (image) p.image(*image, parts.image);
    if (!title.empty()) {
        const auto& e = button.titleEdgeInsets();
        ui::TextAlignment alignment = button.titleLabel().textAlignment();
        ui::Rect r = parts.title;
        if (!image && alignment != ui::TextAlignment::Center && alignment != ui::TextAlignment::Natural)
            r = {content.x() + e.left, content.y() + (e.top - e.bottom) / 2,
                 content.width() - e.left - e.right, content.height()};
        ui::Color color = button.currentTitleColor();
        if (!button.isEnabled() && button.buttonType() == ui::Button::Type::System)
            color = color.withAlpha(color.a * 0.35);
        int lines = button.titleLabel().numberOfLines();
        if (lines == 1) {
            // A box the image leaves no room in shows no title.
            if (r.width() > 0) p.textLine(title, r, {font, color, alignment});
        } else {
            p.textBlock(title, content,
                        {font, color,
                         alignment == ui::TextAlignment::Left || alignment == ui::TextAlignment::Right
                             ? alignment
                             : ui::TextAlignment::Center},
                        lines, false);
        }
    }
}

std::string secureDots(const std::string& text) {
    std::string out;
    for (std::size_t i = 0, n = ui::codePoints(text).size(); i < n; ++i)
        out += "\u2022";
    return out;
}

void drawTextField(Painter& p, ui::TextField& field) {
    ui::Rect box = localBounds(field);
    switch (field.borderStyle()) {
    case ui::BorderStyle::RoundedRect:
        p.fill(box, ui::Color::white(), 5);
        p.strokeInside(box, ui::Color::rgb(204, 204, 204), 0.5, 5);
        break;
    case ui::BorderStyle::Line:
    case ui::BorderStyle::Bezel:
        p.strokeInside(box, ui::Color::rgb(128, 128, 128), 1);
        break;
    case ui::BorderStyle::None:
        break;
    }
    if (auto left = field.leftView()) {
        ui::Size s = left->frame().size;
        ui::Rect r(box.x(), box.midY() - s.height / 2, s.width, s.height);
        p.save();
        p.translate(r.x(), r.y());
        p.fill({{0, 0}, s}, left->backgroundColor(), left->cornerRadius());
        ViewContent::draw(p, *left);
        p.restore();
    }
    if (ui::Rect button = field.clearButtonRect(); !button.isEmpty()) {
        // A grey disc with a white cross; the text stops short of it.
        p.fill(button, ui::Color::rgb(199, 199, 204), button.width() / 2);
        const double arm = button.width() * 0.2;
        const ui::Point c{button.midX(), button.midY()};
        p.line({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, ui::Color::white(), 1.5);
        p.line({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, ui::Color::white(), 1.5);
    }
    const ui::Rect text = field.textRect();
    bool showsText = !field.text().empty();
    std::string shown = showsText ? (field.isSecureTextEntry() ? secureDots(field.text()) : field.text())
                                  : field.placeholder();
    const ui::Font font = showsText ? field.fittedFont() : field.placeholderFont();
    ui::Color color = showsText ? field.textColor() : kPlaceholderText;
    ui::TextAlignment alignment = field.textAlignment();
    // While editing, a text longer than the field shows its end, where the typing happens.
    if (showsText && field.isEditing() && p.measure(shown, font) > text.width())
        alignment = ui::TextAlignment::Right;
    p.save();
    p.clip(text);
    // While editing, a long text is not shortened: its start runs out of the field's left edge.
    double width = p.textLine(shown, text, {font, color, alignment},
                              showsText && field.isEditing() ? ui::LineBreakMode::Clip
                                                             : ui::LineBreakMode::TruncatingTail);
    if (field.isEditing()) {
        double caretX = text.x() + (showsText ? width : 0) + 1;
        if (alignment == ui::TextAlignment::Right)
            caretX = text.maxX() - 1;
        else if (alignment == ui::TextAlignment::Center)
            caretX = text.midX() + (showsText ? width / 2 : 0);
        double h = field.font().lineHeight();
        p.line({caretX, box.midY() - h / 2}, {caretX, box.midY() + h / 2}, ui::Color::systemBlue(), 2);
    }
    p.restore();
}

void drawTextView(Painter& p, ui::TextView& view) {
    ui::Rect box = localBounds(view);
    ui::Rect text(box.x() + 5, box.y() + 8, box.width() - 10, box.height() - 16);
    p.textBlock(view.text(), text, {view.font(), view.textColor(), view.textAlignment()}, 0, true);
    if (!view.isEditing() || text.width() <= 0) return;
    // While editing, the caret stands where typing lands: after the last line's last character.
    const ui::Font& font = view.font();
    const auto layout = ui::TextLayout::make(view.text(), font, text.width());
    const auto& lines = layout.lines();
    const double row = lines.empty() ? 0 : static_cast<double>(lines.size() - 1);
    const double width = lines.empty() ? 0 : lines.back().width;
    double caretX = text.x() + width + 1;
    if (view.textAlignment() == ui::TextAlignment::Right)
        caretX = text.maxX() - 1;
    else if (view.textAlignment() == ui::TextAlignment::Center)
        caretX = text.midX() + width / 2;
    const double top = text.y() + row * font.lineHeight();
    p.save();
    p.clip(box);
    p.line({caretX, top}, {caretX, top + font.lineHeight()}, ui::Color::systemBlue(), 2);
    p.restore();
}

void drawImageView(Painter& p, ui::ImageView& view) {
    const ui::ImagePtr& image =
        view.isHighlighted() && view.highlightedImage() ? view.highlightedImage() : view.image();
    if (!image) return;
    ui::Rect box = localBounds(view);
    p.image(*image, placeImage(p.imageSize(*image), box, view.contentMode()));
}

// A page draws through the painter: its boxes, its text from the text engine, its pictures.
class PainterCanvas final : public ui::PageCanvas {
public:
    explicit PainterCanvas(Painter& p) : m_p(p) {}
    void fill(ui::Rect rect, ui::Color color, double radius) override { m_p.fill(rect, color, radius); }
    void text(const ui::TextLayout& layout, ui::Point topLeft, ui::Color color) override {
        m_p.textLayout(layout, topLeft.x, topLeft.y, 1e9, ui::TextAlignment::Left, color);
    }
    void image(const ui::Image& image, ui::Rect rect) override { m_p.image(image, rect); }
    void pushClip(ui::Rect rect, double radius) override {
        m_p.save();
        m_p.clip(rect, radius);
    }
    void popClip() override { m_p.restore(); }

private:
    Painter& m_p;
};

// The page is the content of the web view's scroll view, as on the platform: drawn above the scroll
// view's background, scrolled by its offset, clipped to it. Before a page arrived, or when it could
// not be loaded, nothing is drawn.
void drawPage(Painter& p, ui::ScrollView& scroll, const ui::WebPage& page) {
    ui::Rect box = localBounds(scroll);
    ui::Point offset = scroll.contentOffset();
    PainterCanvas canvas(p);
    p.save();
    p.clip(box);
    page.draw(canvas, {-offset.x, -offset.y}, box);
    p.restore();
}

void drawTabBarButton(Painter& p, ui::TabBarButton& button) {
    ui::Rect box = localBounds(button);
    auto image = button.displayedImage();
    std::string title = button.title();
    const double titleHeight = title.empty() ? 0 : 12;
    ui::Size size = image ? p.imageSize(*image) : ui::Size{};
    if (size.isEmpty()) size = {25, 25};
    size.width = std::min(size.width, box.width() - 4);
    size.height = std::min(size.height, box.height() - titleHeight - 6);
    double top = title.empty() ? box.midY() - size.height / 2
                               : 4 + (box.height() - 4 - titleHeight - 3 - size.height) / 2;
    ui::Rect imageRect(box.midX() - size.width / 2, top, size.width, size.height);
    if (image) p.image(*image, imageRect, button.imageTint());
    if (!title.empty())
        p.textLine(title, {box.x() + 2, box.maxY() - titleHeight - 3, box.width() - 4, titleHeight},
                   {ui::Font::system(10), button.titleColor(), ui::TextAlignment::Center});
    const std::string badge = button.item() ? button.item()->badgeValue() : std::string();
    if (!badge.empty()) {
        ui::Font font = ui::Font::system(12);
        double w = std::max(18.0, ui::textWidth(badge, font) + 10);
        ui::Rect r(imageRect.maxX() - 8, imageRect.y() - 4, w, 18);
        p.fill(r, ui::Color::rgb(255, 59, 48), 9);
        p.textLine(badge, r, {font, ui::Color::white(), ui::TextAlignment::Center});
    }
}

void drawSwitch(Painter& p, ui::Switch& control) {
    ui::Rect box = localBounds(control);
    double r = box.height() / 2;
    if (control.isOn()) {
        p.fill(box, control.onTintColor(), r);
    } else {
        p.fill(box, ui::Color::white(), r);
        p.strokeInside(box, ui::Color::rgb(229, 229, 229), 1.5, r);
    }
    double knob = box.height() - 4;
    double x = control.isOn() ? box.maxX() - 2 - knob : box.x() + 2;
    ui::Rect k(x, box.y() + 2, knob, knob);
    p.fill(k, ui::Color::white(), knob / 2);
    p.strokeInside(k, ui::Color::rgb(0, 0, 0, 0.15), 0.5, knob / 2);
}

void drawPageControl(Painter& p, ui::PageControl& control) {
    int pages = control.numberOfPages();
    if (pages <= 0 || (pages == 1 && control.hidesForSinglePage())) return;
    ui::Rect box = localBounds(control);
    const double dot = 7, step = 16;
    double x = box.midX() - (step * (pages - 1) + dot) / 2;
    for (int i = 0; i < pages; ++i) {
        ui::Color c = i == control.currentPage() ? control.currentPageIndicatorTintColor()
                                                 : control.pageIndicatorTintColor();
        p.fill({x + step * i, box.midY() - dot / 2, dot, dot}, c, dot / 2);
    }
}

void drawSegmentedControl(Painter& p, ui::SegmentedControl& control) {
    int count = control.numberOfSegments();
    ui::Rect box = localBounds(control);
    if (count <= 0 || box.isEmpty()) return;
    ui::Color tint = control.tintColor();
    double w = box.width() / count;
    for (int i = 0; i < count; ++i) {
        ui::Rect r(box.x() + w * i, box.y(), w, box.height());
        bool selected = i == control.selectedSegmentIndex();
        if (i > 0) p.line({r.x(), box.y()}, {r.x(), box.maxY()}, tint, 1);
        const Painter::TextStyle style{ui::Font::system(13), tint, ui::TextAlignment::Center};
        if (!selected) {
            p.textLine(control.titleForSegment(i), r, style);
            continue;
        }
        // The selected segment is filled with the tint and its title cut out of the fill, so what lies
        // beneath shows through it (a white control on a coloured bar keeps a readable title).
        cairo_t* cr = p.context();
        cairo_push_group(cr);
        p.save();
        p.clip(box, 4);
        p.fill(r, tint);
        p.restore();
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        p.textLine(control.titleForSegment(i), r, style);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    p.strokeInside(box, tint, 1, 4);
}

void drawSlider(Painter& p, ui::Slider& slider) {
    ui::Rect box = localBounds(slider);
    double span = slider.maximumValue() - slider.minimumValue();
    double f = span > 0 ? std::clamp((slider.value() - slider.minimumValue()) / span, 0.0, 1.0) : 0;
    const double thumb = std::min(28.0, box.height());
    double x0 = box.x() + thumb / 2, x1 = box.maxX() - thumb / 2;
    double xv = x0 + (x1 - x0) * f;
    p.fill({x0, box.midY() - 1, xv - x0, 2}, slider.minimumTrackTintColor(), 1);
    p.fill({xv, box.midY() - 1, x1 - xv, 2}, slider.maximumTrackTintColor(), 1);
    ui::Rect t(xv - thumb / 2, box.midY() - thumb / 2, thumb, thumb);
    if (auto image = slider.thumbImage()) {
        p.image(*image, t);
    } else {
        p.fill(t, ui::Color::white(), thumb / 2);
        p.strokeInside(t, ui::Color::rgb(0, 0, 0, 0.2), 0.5, thumb / 2);
    }
}

void drawProgressBar(Painter& p, ui::ProgressBar& bar) {
    const ui::Rect box = localBounds(bar);
    const double radius = box.height() / 2;
    p.fill(box, bar.trackTintColor(), radius);
    p.fill({box.x(), box.y(), box.width() * bar.progress(), box.height()}, bar.progressTintColor(), radius);
}

std::string clockText(double seconds) {
    const long s = seconds > 0 ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s % 86400 / 3600, s % 3600 / 60, s % 60);
    return text;
}

// There is no decoded video: the picture of a lesson is a slate with its title, the time code, its
// quality and a bar that moves with the second, laid out in the picture's rectangle under the scaling.
// They keep to the middle of the picture, clear of where a player lays its bars, buttons, volume and
// subtitle line over the video (a 320-point-high picture: y 80 to 210, x from a quarter to three).
void drawMovieView(Painter& p, ui::MovieView& movie) {
    if (!movie.hasPicture()) return;
    const ui::Rect picture = movie.pictureRect();
    p.save();
    p.clip(localBounds(movie));
    const double shade = movie.quality() == "高清" ? 70 : movie.quality() == "清晰" ? 55 : 40;
    p.fill(picture, ui::Color::rgb(28, 36, static_cast<int>(shade + 30)));
    const double unit = picture.height() / 320;
    const double margin = 24 * unit;
    const double played = movie.duration() > 0 ? std::clamp(movie.second() / movie.duration(), 0.0, 1.0) : 0;
    // A light sweeping across the slate, one pass a minute, so the picture visibly moves.
    const double sweep = std::fmod(movie.second(), 60.0) / 60.0;
    p.fill({picture.x() + sweep * (picture.width() - 40 * unit), picture.y(), 40 * unit, picture.height()},
           ui::Color::rgb(255, 255, 255, 0.06));
    const double textWidth = picture.width() - 2 * margin;
    Painter::TextStyle title{ui::Font::boldSystem(26 * unit), ui::Color::white(), ui::TextAlignment::Center};
    p.textBlock(movie.title(), {picture.x() + margin, picture.y() + 80 * unit, textWidth, 70 * unit}, title,
                2, true);
    Painter::TextStyle code{ui::Font::system(17 * unit), ui::Color::rgb(230, 230, 230),
                            ui::TextAlignment::Center};
    p.textLine(clockText(movie.second()),
               {picture.x() + margin, picture.y() + 150 * unit, textWidth, 24 * unit}, code);
    Painter::TextStyle small{ui::Font::system(15 * unit), ui::Color::rgb(41, 204, 216),
                             ui::TextAlignment::Center};
    p.textLine(movie.quality(), {picture.x() + margin, picture.y() + 176 * unit, textWidth, 20 * unit},
               small);
    const ui::Rect track{picture.x() + picture.width() / 4, picture.y() + 202 * unit, picture.width() / 2,
                         6 * unit};
    p.fill(track, ui::Color::rgb(255, 255, 255, 0.25), 3 * unit);
    p.fill({track.x(), track.y(), track.width() * played, track.height()}, ui::Color::rgb(41, 204, 216),
           3 * unit);
    p.restore();
}

void drawCell(Painter& p, ui::TableViewCell& cell) {
    bool highlighted = cell.isSelected() || cell.isHighlighted();
    if (highlighted && cell.selectionStyle() != ui::CellSelectionStyle::None &&
        !cell.selectedBackgroundView())
        p.fill(localBounds(cell), ui::Color::rgb(217, 217, 217));
}

void drawCellAbove(Painter& p, ui::TableViewCell& cell) {
    ui::Rect box = localBounds(cell);
    if (!cell.accessoryView()) {
        double cx = box.maxX() - 15 - 4;
        double cy = box.midY();
        switch (cell.accessoryType()) {
        case ui::CellAccessory::DisclosureIndicator:
        case ui::CellAccessory::DetailDisclosureButton: {
            cairo_t* cr = p.context();
            p.setColor(ui::Color::rgb(199, 199, 204));
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, cx - 4, cy - 7);
            cairo_line_to(cr, cx + 3, cy);
            cairo_line_to(cr, cx - 4, cy + 7);
            cairo_stroke(cr);
            break;
        }
        case ui::CellAccessory::Checkmark: {
            cairo_t* cr = p.context();
            p.setColor(ui::Color::systemBlue());
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, cx - 7, cy);
            cairo_line_to(cr, cx - 2, cy + 5);
            cairo_line_to(cr, cx + 6, cy - 6);
            cairo_stroke(cr);
            break;
        }
        case ui::CellAccessory::None:
            break;
        }
    }
    auto table = std::dynamic_pointer_cast<ui::TableView>(cell.superview());
    if (!table || table->separatorStyle() != ui::TableView::SeparatorStyle::SingleLine) return;
    // Rows are parted by lines inset from the left; a grouped table closes each section with lines
    // across its whole width, above its first row and below its last.
    double left = 15;
    if (table->style() == ui::TableViewStyle::Grouped) {
        if (const auto path = table->indexPathForCell(cell)) {
            if (path->row == 0) p.line({0, 0.25}, {box.maxX(), 0.25}, table->separatorColor(), 0.5);
            if (path->row == table->numberOfRowsInSection(path->section) - 1) left = 0;
        }
    }
    p.line({left, box.maxY() - 0.25}, {box.maxX(), box.maxY() - 0.25}, table->separatorColor(), 0.5);
}

// A plain table without a footer view goes on drawing its separators below its last row, a row's
// height apart, to its bottom edge, as if empty rows followed.
void drawTableFiller(Painter& p, ui::TableView& table) {
    if (table.style() != ui::TableViewStyle::Plain || table.tableFooterView() ||
        table.separatorStyle() != ui::TableView::SeparatorStyle::SingleLine || table.rowHeight() <= 0)
        return;
    const ui::Rect box = localBounds(table);
    const double end = table.contentSize().height - table.contentOffset().y;
    for (double y = end + table.rowHeight(); y <= box.maxY(); y += table.rowHeight())
        if (y > 0) p.line({15, y - 0.25}, {box.maxX(), y - 0.25}, table.separatorColor(), 0.5);
}

} // namespace

// Replays what a view drew into its drawing context: filled paths of arcs, and texts.
static void drawRecorded(Painter& p, const ui::DrawingContext& drawn) {
    cairo_t* cr = p.context();
    for (const auto& command : drawn.commands()) {
        if (command.kind == ui::DrawingContext::Kind::DrawText) {
            p.textLine(command.text, command.rect, {command.font, command.color, ui::TextAlignment::Center});
            continue;
        }
        cairo_new_path(cr);
        if (command.path.startsAtPoint) cairo_move_to(cr, command.path.start.x, command.path.start.y);
        for (const auto& arc : command.path.arcs) {
            // Angles grow clockwise on a screen whose y points down; "clockwise" runs the other way.
            if (arc.radius <= 0)
                cairo_line_to(cr, arc.center.x, arc.center.y);
            else if (arc.clockwise)
                cairo_arc_negative(cr, arc.center.x, arc.center.y, arc.radius, arc.startAngle, arc.endAngle);
            else
                cairo_arc(cr, arc.center.x, arc.center.y, arc.radius, arc.startAngle, arc.endAngle);
        }
        cairo_close_path(cr);
        p.setColor(command.color);
        cairo_fill(cr);
    }
}

void ViewContent::draw(Painter& p, ui::View& view) {
    if (const ui::DrawingContext* drawn = view.drawnContent()) return drawRecorded(p, *drawn);
    if (auto* tab = dynamic_cast<ui::TabBarButton*>(&view)) return drawTabBarButton(p, *tab);
    if (auto* button = dynamic_cast<ui::Button*>(&view)) return drawButton(p, *button);
    if (auto* field = dynamic_cast<ui::TextField*>(&view)) return drawTextField(p, *field);
    if (auto* text = dynamic_cast<ui::TextView*>(&view)) return drawTextView(p, *text);
    if (auto* label = dynamic_cast<ui::Label*>(&view)) return drawLabel(p, *label);
    if (auto* image = dynamic_cast<ui::ImageView*>(&view)) return drawImageView(p, *image);
    if (auto* web = dynamic_cast<ui::WebView*>(&view)) {
        // Its page draws in its scroll view, made here if the screen never asked for it.
        web->scrollView();
        return;
    }
    if (auto* control = dynamic_cast<ui::Switch*>(&view)) return drawSwitch(p, *control);
    if (auto* control = dynamic_cast<ui::PageControl*>(&view)) return drawPageControl(p, *control);
    if (auto* control = dynamic_cast<ui::SegmentedControl*>(&view)) return drawSegmentedControl(p, *control);
    if (auto* slider = dynamic_cast<ui::Slider*>(&view)) return drawSlider(p, *slider);
    if (auto* bar = dynamic_cast<ui::ProgressBar*>(&view)) return drawProgressBar(p, *bar);
    if (auto* movie = dynamic_cast<ui::MovieView*>(&view)) return drawMovieView(p, *movie);
    if (auto* cell = dynamic_cast<ui::TableViewCell*>(&view)) return drawCell(p, *cell);
    if (auto* table = dynamic_cast<ui::TableView*>(&view)) return drawTableFiller(p, *table);
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(&view)) {
        auto web = std::dynamic_pointer_cast<ui::WebView>(scroll->superview());
        if (web && web->scrollView().get() == scroll)
            if (const ui::WebPage* page = web->page()) drawPage(p, *scroll, *page);
        return;
    }
    if (auto* bar = dynamic_cast<ui::TabBar*>(&view)) {
        ui::Rect box = localBounds(*bar);
        if (bar->barTintColor() != bar->backgroundColor()) p.fill(box, bar->barTintColor());
        p.line({0, 0.25}, {box.maxX(), 0.25}, kHairline, 0.5);
        return;
    }
    if (auto* bar = dynamic_cast<ui::NavigationBar*>(&view)) {
        ui::Rect box = localBounds(*bar);
        if (bar->barTintColor() != bar->backgroundColor()) p.fill(box, bar->barTintColor());
        p.line({0, box.maxY() - 0.25}, {box.maxX(), box.maxY() - 0.25}, kHairline, 0.5);
    }
}

bool ViewContent::staysInBounds(ui::View& view) {
    if (!view.subviews().empty() || view.drawnContent()) return false;
    const std::type_info& kind = typeid(view);
    return kind == typeid(ui::Label) || kind == typeid(ui::View) || kind == typeid(ui::TapView);
}

void ViewContent::drawAbove(Painter& p, ui::View& view) {
    if (auto* cell = dynamic_cast<ui::TableViewCell*>(&view)) drawCellAbove(p, *cell);
}

} // namespace render
