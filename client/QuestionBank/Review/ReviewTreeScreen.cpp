#include "client/QuestionBank/Review/ReviewTreeScreen.h"

#include "client/QuestionBank/Practice/ETTableViewCell.h"
#include "platform/ui/Screen.h"

void ReviewTreeScreen::viewDidLoad() {
    ReviewScreen::viewDidLoad();
    const double top = ui::scaleHeight(64);
    m_table =
        std::make_shared<ui::TableView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_table->setRowHeight(ui::scaleHeight(53));
    m_table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_table->setDataSource(sharedAs<ui::TableViewDataSource>());
    view()->addSubview(m_table);
    std::weak_ptr<ViewController> weak = weak_from_this();
    requestRoots([weak](const core::Value& reply) {
        auto self = std::dynamic_pointer_cast<ReviewTreeScreen>(weak.lock());
        if (!self) return;
        self->m_roots.clear();
        for (const auto& row : reply.items())
            self->m_roots.push_back(TKhomeModer::make(row));
        self->m_table->reloadData();
    });
}

int ReviewTreeScreen::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_roots.size());
}

std::shared_ptr<ui::TableViewCell> ReviewTreeScreen::cellForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath& ip) {
    auto cell = std::make_shared<ETTableViewCell>();
    if (ip.row < 0 || ip.row >= static_cast<int>(m_roots.size())) return cell;
    const auto& node = *m_roots[static_cast<std::size_t>(ip.row)];
    cell->contextLabel()->setText(node.SubJectName().isNothing() ? "" : node.SubJectName().text());
    cell->tiLabel()->setText("(" + std::to_string(node.SubJectQuesNum()) + ")");
    cell->tiLabel()->setFrame(ui::scaleRect(200, 20, 40, 11));
    auto& button = *cell->rightButton();
    button.setItemID(node.SubJectID());
    button.setLabName(node.SubJectName());
    button.setBtnLevel(node.SubJectKeyType());
    button.setIndex(ip.row);
    std::weak_ptr<ViewController> weak = weak_from_this();
    button.addTarget(
        this,
        [weak](ui::Control& sender) {
            if (auto self = std::dynamic_pointer_cast<ReviewTreeScreen>(weak.lock()))
                self->btnClick(static_cast<DownloadBtn&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

void ReviewTreeScreen::btnClick(DownloadBtn& button) {
    const auto index = button.index();
    if (index < 0 || index >= static_cast<std::int64_t>(m_roots.size())) return;
    openNode(*m_roots[static_cast<std::size_t>(index)]);
}
