#pragma once

#include "platform/core/Value.h"

#include <memory>

// The student's score figures for one project, from one row of the predicted-score reply.
// Every property holds the reply value as it comes; a missing key leaves it missing.
class YuCeFen {
public:
    YuCeFen() = default;
    explicit YuCeFen(const core::Value& row) { initWithDictionary(row); }
    static std::shared_ptr<YuCeFen> make(const core::Value& row) { return std::make_shared<YuCeFen>(row); }

    void initWithDictionary(const core::Value& row);

    const core::Value& UQAllCount() const { return m_UQAllCount; }
    void setUQAllCount(core::Value value) { m_UQAllCount = std::move(value); }
    const core::Value& UQPredictionScore() const { return m_UQPredictionScore; }
    void setUQPredictionScore(core::Value value) { m_UQPredictionScore = std::move(value); }
    const core::Value& UQRightCount() const { return m_UQRightCount; }
    void setUQRightCount(core::Value value) { m_UQRightCount = std::move(value); }
    const core::Value& UQRightPercent() const { return m_UQRightPercent; }
    void setUQRightPercent(core::Value value) { m_UQRightPercent = std::move(value); }
    const core::Value& UTDayCount() const { return m_UTDayCount; }
    void setUTDayCount(core::Value value) { m_UTDayCount = std::move(value); }

private:
    core::Value m_UQAllCount;
    core::Value m_UQPredictionScore;
    core::Value m_UQRightCount;
    core::Value m_UQRightPercent;
    core::Value m_UTDayCount;
};
