#include "client/QuestionBank/Review/AnalysisScreen.h"

#include "client/QuestionBank/Practice/DaTiKa.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void AnalysisScreen::viewDidLoad() {
    ReviewScreen::viewDidLoad();
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto sheet = std::make_shared<ui::Button>(ui::scaleRect(195, 23, 40, 40));
    sheet->setImage(ui::Image::named("answer_sheet_icon@2x.png"));
    sheet->addTarget(
        this,
        [weak](ui::Control&) {
            if (auto self = std::dynamic_pointer_cast<AnalysisScreen>(weak.lock())) self->openSheet();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(sheet);
    requestQuestions([weak](const core::Value& reply) {
        auto self = std::dynamic_pointer_cast<AnalysisScreen>(weak.lock());
        if (!self) return;
        self->m_questions = reply.items();
    });
}

void AnalysisScreen::openSheet() {
    auto sheet = std::make_shared<DaTiKa>();
    sheet->setArrayCount(static_cast<std::int64_t>(m_questions.size()));
    if (auto nav = navigationController()) nav->pushViewController(sheet, true);
}
