#pragma once

#include "client/Video/DownloadBtn.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"

#include <functional>
#include <memory>
#include <optional>

// The thin bar under a handed-in paper's row with "重新答题" and "查看报告", and the pointer on its
// top edge that points at the row's status icon.
struct PaperActionStrip {
    std::shared_ptr<ui::ImageView> moreView;
    std::shared_ptr<ui::ImageView> triangleImage;
    std::shared_ptr<DownloadBtn> leftBtn;
    std::shared_ptr<DownloadBtn> rightBtn;

    using Action = std::function<void(DownloadBtn& sender)>;

    // An empty container at the frame, taking touches.
    static std::shared_ptr<ui::ImageView> makeContainer(ui::Rect frame);
    // The pointer's x on this screen; none on screens it was not drawn for.
    static std::optional<double> pointerX();

    // Fills the container with the pointer, the rules and the two buttons, which carry the row.
    void fill(const ui::IndexPath& row, bool redPointer, Action again, Action report);
    // Hides the container and everything in it.
    void hide();
};
