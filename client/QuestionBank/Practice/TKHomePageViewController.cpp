#include "client/QuestionBank/Practice/TKHomePageViewController.h"

void TKHomePageViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
}
