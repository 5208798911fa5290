#include "client/App/FenLeiModel.h"

void FenLeiModel::initWithDictionary(const core::Value& row) {
    // Every reply value is read as text; a row of the wrong shape gives "(null)" texts, which match
    // no feature name and no state.
    m_buttonName = row["ButtonName"].text();
    m_buttonStatus = row["ButtonStatus"].text();
}
