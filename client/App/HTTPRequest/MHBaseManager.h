#pragma once

#include "client/App/HTTPRequest/CatalogueRow.h"
#include "platform/core/ParamText.h"
#include "platform/core/Value.h"
#include "platform/net/Error.h"
#include "platform/net/RequestOperation.h"
#include "platform/net/RequestOperationManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The base of every request manager: posts a method's form fields to the school's web services,
// shows the progress indicator while asked to, and hands a parsed reply to the success callback or
// an error to the failure callback, always later, on the main loop.
class MHBaseManager : public net::RequestOperationManager {
public:
    // reply: a JSON object or array, never missing.
    using Success = std::function<void(const net::RequestOperation&, const core::Value& reply)>;
    using Failure = std::function<void(const net::RequestOperation&, const net::Error&)>;

    static constexpr const char* kEmptyReplyDomain = "RAVU";
    static constexpr long kEmptyReplyCode = 503;

    // The service base address: set by the shell or a test, else VELTARO_BASE_URL, else the local
    // stand-in server.
    static std::string serviceBaseAddress();
    static void setServiceBaseAddress(std::string url);
    std::string baseUrl() const override { return serviceBaseAddress(); }

    // Sets the acceptable reply content types; a manager may accept more.
    virtual void initSettings();

    // params: the form fields; none means an empty form.
    void postWithPath(const std::string& path, const std::optional<net::FormFields>& params, bool hud,
                      Success success, Failure failure);

    // The request signature of a signing input (the salt is added here).
    static std::string md5(std::string_view input);

    // The manager's catalogue; the base manager has none.
    virtual const Catalogue& catalogueRows() const;
    const CatalogueRow* rowNamed(std::string_view operation) const;

    // Sends an operation of the catalogue by name with its arguments in order. False, and nothing
    // sent, for an unknown operation or a wrong number of arguments.
    bool sendByName(std::string_view operation, const std::vector<core::OptText>& args, bool hud,
                    Success success, Failure failure);

    // The form fields of a row for the arguments; none for a row without fields.
    static std::optional<net::FormFields> formFields(const CatalogueRow& row,
                                                     const std::vector<core::OptText>& args);

protected:
    // Managers are made only through their sharedInstance, which passes this key.
    struct Key {
        explicit Key() = default;
    };

    template <class Manager> static std::shared_ptr<Manager> makeInstance() {
        auto manager = std::make_shared<Manager>(Key{});
        manager->initSettings();
        return manager;
    }

    MHBaseManager() = default;

    // Every operation of a manager: its row, sent with the arguments in order.
    void send(const CatalogueRow& row, const std::vector<core::OptText>& args, bool hud, Success success,
              Failure failure);
};

// A manager whose operations are the rows of its catalogue: one shared instance, and the rows
// Manager::catalogue() lists (each a named constant the operation of the same name sends).
template <class Manager> class CatalogueManager : public MHBaseManager {
public:
    static std::shared_ptr<Manager> sharedInstance() {
        static const std::shared_ptr<Manager> instance = makeInstance<Manager>();
        return instance;
    }

    const Catalogue& catalogueRows() const override { return Manager::catalogue(); }
};
