#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The empty cart: a band with a panel holding a picture, a message and one button. The cart sets
// their looks, texts and the button's action.
class NilView : public ui::View {
public:
    explicit NilView(ui::Rect frame);
    std::string className() const override { return "NilView"; }

    const std::shared_ptr<ui::View>& headView() const { return m_headView; }
    const std::shared_ptr<ui::View>& bigView() const { return m_bigView; }
    const std::shared_ptr<ui::ImageView>& imageName() const { return m_imageName; }
    const std::shared_ptr<ui::Label>& labText() const { return m_labText; }
    const std::shared_ptr<ui::Button>& goButton() const { return m_goButton; }

private:
    void createHeadView();

    std::shared_ptr<ui::View> m_headView;
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<ui::ImageView> m_imageName;
    std::shared_ptr<ui::Label> m_labText;
    std::shared_ptr<ui::Button> m_goButton;
};
