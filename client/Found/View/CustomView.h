#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// An entry tile of the discovery home: a button over the whole tile (it carries the tag and the
// action) holding the icon and the title.
class CustomView : public ui::View {
public:
    // For a frame w × h: the button at (0, 0, w, h), the icon at (3w/8, h/4, w/4, h/4), the title at
    // (w/4, 5h/8, w/2, h/4), centred and shrinking to fit.
    explicit CustomView(ui::Rect frame);
    std::string className() const override { return "CustomView"; }

    const std::shared_ptr<ui::Button>& posiView() const { return m_posiView; }
    const std::shared_ptr<ui::ImageView>& imageName() const { return m_imageName; }
    const std::shared_ptr<ui::Label>& titleName() const { return m_titleName; }

    // Builds the parts into the tree (a view joins its parts once it is owned).
    static std::shared_ptr<CustomView> make(ui::Rect frame);

private:
    std::shared_ptr<ui::Button> m_posiView;
    std::shared_ptr<ui::ImageView> m_imageName;
    std::shared_ptr<ui::Label> m_titleName;
};
