/*
 * Lays out an offline row and writes a record's values into it. The constructor fixes the layout:
 * the ring and its percentage label are made together or not at all, and the later methods test
 * these pointers instead of the layout flag. setupCell() fills the whole row and hands the button
 * and the percentage's visibility to updateDownloadStatus(). updateCellProgress() rewrites only
 * what changes with the bytes, so a change of status needs one of the other two.
 */
#include "client/Video/DWOfflineTableViewCell.h"

#include "client/Video/DWDownloadItem.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kBytesPerMiB = 1048576.0;

double mebibytes(std::int64_t bytes) {
    // The cast comes before the division to keep the fraction: 5767168 bytes give 5.5.
    return static_cast<double>(bytes) / kBytesPerMiB;
}

// The bytes a row tells as received: never more than the total, as the ring is never more than full
// (a file may hold more than the size its record knows).
std::int64_t received(const DWDownloadItem& item) {
    const std::int64_t total = item.videoFileSize();
    // With no total above 0 there is nothing to cap by, and the minimum would hide the bytes
    // already received.
    return total > 0 ? std::min(item.videoDownloadedSize(), total) : item.videoDownloadedSize();
}

} // namespace

// The title's frame reads the parameter, not m_downloadFinish: that member is declared last and is
// not yet set when the labels are built.
DWOfflineTableViewCell::DWOfflineTableViewCell(std::string reuseIdentifier, bool downloadFinish)
    : TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      videoIdLabel(std::make_shared<ui::Label>(ui::Rect{16, downloadFinish ? 10.0 : 5.0, 245, 30})),
      progressLabel(std::make_shared<ui::Label>(ui::Rect{16, 45, 245, 20})),
      statusButton(std::make_shared<DownloadBtn>(ui::Rect{270, 20, 26, 26}, ui::Button::Type::System)),
      m_downloadFinish(downloadFinish) {
    setSelectionStyle(ui::CellSelectionStyle::None);
    videoIdLabel->setFont(ui::Font::system(16));
    videoIdLabel->setNumberOfLines(1);
    contentView()->addSubview(videoIdLabel);
    progressLabel->setFont(ui::Font::system(12));
    progressLabel->setNumberOfLines(1);
    contentView()->addSubview(progressLabel);

    if (!downloadFinish) {
        progressView = std::make_shared<ui::CircularProgressView>(ui::Rect{270, 20, 26, 26});
        progressView->setTintColor(ui::Color::rgb(63, 204, 211));
        progressView->setCircleBorderWidth(1);
        progressView->setLineWidth(2.5);
        percentLabel = std::make_shared<ui::Label>(ui::Rect{0, 0, 26, 26});
        percentLabel->setFont(ui::Font::named("HelveticaNeue-UltraLight", 10));
        percentLabel->setTextAlignment(ui::TextAlignment::Center);
        percentLabel->setBackgroundColor(ui::Color::clear());
        // A new cell shows no percentage until its record downloads.
        percentLabel->setHidden(true);
        progressView->setCentralView(percentLabel);
        contentView()->addSubview(progressView);
    }
    statusButton->setTitleColor(ui::Color::black());
    statusButton->setUserInteractionEnabled(true);
    // Added after the ring, whose rectangle it shares, so that it lies over it.
    contentView()->addSubview(statusButton);
}

std::string DWOfflineTableViewCell::sizeText(const DWDownloadItem& item) {
    // Enough for two sizes: the largest 64-bit byte count is about 8.8 * 10^12 MiB, 15 characters
    // with its decimal.
    char text[64];
    if (item.videoDownloadStatus() == kVideoDownloadFinished)
        std::snprintf(text, sizeof text, "%0.1fM", mebibytes(item.videoFileSize()));
    else
        std::snprintf(text, sizeof text, "%0.1fM/%0.1fM", mebibytes(received(item)),
                      mebibytes(item.videoFileSize()));
    return text;
}

// Takes a fraction, rounds it and pads it to two places: 0.05 gives " 5%" and 0.996 gives "100%".
std::string DWOfflineTableViewCell::percentText(float progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%2.0f%%", static_cast<double>(progress * 100));
    return text;
}

void DWOfflineTableViewCell::setupCell(const DWDownloadItem& item) {
    const std::string title = item.titleStr().value_or("");
    // A record without a title gives an empty one; with a definition "2", the title "Intro" reads
    // "Intro-2".
    videoIdLabel->setText(item.definition() ? title + "-" + *item.definition() : title);
    if (progressView) {
        progressView->setHidden(item.videoDownloadStatus() == kVideoDownloadFinished);
        progressView->setProgress(item.videoDownloadProgress());
        // A reused cell must not go on showing the percentage of the record it showed before.
        percentLabel->setText(percentText(item.videoDownloadProgress()));
    }
    updateDownloadStatus(item);
    progressLabel->setText(sizeText(item));
}

void DWOfflineTableViewCell::updateDownloadStatus(const DWDownloadItem& item) {
    // The picture is set first for every status. The finished layout then returns and keeps it,
    // while a downloading row with a ring takes it away again below.
    statusButton->setBackgroundImage(item.getDownloadStatusImage(), ui::ControlState::Normal);
    if (!percentLabel) return;
    // The percentage shows only with the ring alone; under a status picture it would show through
    // the picture's open parts.
    const bool downloading = item.videoDownloadStatus() == kVideoDownloadDownloading;
    percentLabel->setHidden(!downloading);
    if (downloading) statusButton->setBackgroundImage(nullptr, ui::ControlState::Normal);
}

// Touches neither the button nor what is hidden, so it relies on an earlier setupCell() for the
// same record.
void DWOfflineTableViewCell::updateCellProgress(const DWDownloadItem& item) {
    if (progressView) {
        progressView->setProgress(item.videoDownloadProgress());
        percentLabel->setText(percentText(item.videoDownloadProgress()));
    }
    progressLabel->setText(sizeText(item));
}
