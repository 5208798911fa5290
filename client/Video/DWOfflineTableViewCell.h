#pragma once

#include "client/Video/DownloadBtn.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class DWDownloadItem;

// A row of the offline screen's lists: the lesson title, its sizes, and at the right the status button
// over a ring with the percentage (the ring only in the downloading list). The screen writes a
// record's values into it each time it shows the row; the cell keeps no record.
class DWOfflineTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "DWOfflineViewControllerCellId";

    // The downloading layout, or with downloadFinish the finished one (no ring).
    explicit DWOfflineTableViewCell(std::string reuseIdentifier, bool downloadFinish = false);
    std::string className() const override { return "DWOfflineTableViewCell"; }

    // Title (with the definition, when the record has one), ring, status and sizes of the record.
    void setupCell(const DWDownloadItem& item);
    // The status button's picture; while downloading only the ring and the percentage show.
    void updateDownloadStatus(const DWDownloadItem& item);
    // Ring, percentage and sizes after a progress step.
    void updateCellProgress(const DWDownloadItem& item);

    // "5.0M/10.0M", or for a finished record "10.0M": sizes in MiB.
    static std::string sizeText(const DWDownloadItem& item);
    // "50%": the progress as a whole percentage.
    static std::string percentText(float progress);

    bool downloadFinish() const { return m_downloadFinish; }

    std::shared_ptr<ui::Label> videoIdLabel;
    std::shared_ptr<ui::Label> progressLabel;
    // The ring and its central percentage label; none in the finished layout.
    std::shared_ptr<ui::CircularProgressView> progressView;
    std::shared_ptr<ui::Label> percentLabel;
    std::shared_ptr<DownloadBtn> statusButton;

private:
    bool m_downloadFinish;
};
