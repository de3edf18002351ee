#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/Host.h"

namespace dorimo {

// What a host runs for each concrete dialog model type: handlers written against the model's own
// type, found by the type of the model the host is given.
template <class Result, class... Extra>
class DialogsByModel {
  public:
    using Handler = std::function<Result(DialogModel&, Extra...)>;

    // Dialogs of model type `Model` run `handler` from now on, in place of an earlier one.
    template <class Model>
    void Set(std::function<Result(Model&, Extra...)> handler) {
        handlers_.insert_or_assign(
            std::type_index(typeid(Model)),
            [handler = std::move(handler)](DialogModel& model, Extra... extra) {
                return handler(static_cast<Model&>(model), std::forward<Extra>(extra)...);
            });
    }

    // The handler for the model's own type; null when there is none.
    const Handler* Find(const DialogModel& model) const {
        const auto found = handlers_.find(std::type_index(typeid(model)));
        return found != handlers_.end() ? &found->second : nullptr;
    }
    bool Has(std::type_index model) const { return handlers_.contains(model); }

  private:
    std::unordered_map<std::type_index, Handler> handlers_;
};

}  // namespace dorimo
