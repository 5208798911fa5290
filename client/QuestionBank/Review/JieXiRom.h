#pragma once

#include "platform/core/Value.h"

#include <memory>

// One written analysis of a question: its source, its HTML and its kind, as the reply gives them.
class JieXiRom {
public:
    JieXiRom() = default;
    explicit JieXiRom(const core::Value& row) { initWithDictionary(row); }

    void initWithDictionary(const core::Value& row);

    const core::Value& KeyPAuthor() const { return m_KeyPAuthor; }
    void setKeyPAuthor(core::Value value) { m_KeyPAuthor = std::move(value); }
    const core::Value& KeyPContent() const { return m_KeyPContent; }
    void setKeyPContent(core::Value value) { m_KeyPContent = std::move(value); }
    const core::Value& KeyPConType() const { return m_KeyPConType; }
    void setKeyPConType(core::Value value) { m_KeyPConType = std::move(value); }

private:
    core::Value m_KeyPAuthor;
    core::Value m_KeyPContent;
    core::Value m_KeyPConType;
};

using JieXiRomPtr = std::shared_ptr<JieXiRom>;
