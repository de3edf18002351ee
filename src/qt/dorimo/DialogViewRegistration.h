#pragma once

#include <memory>

#include "qt/host/QtHost.h"

namespace dorimo {

// Makes the Qt host show a `View` (a QDialog made from the model and a parent) for every model
// of type `Model`.
template <class View, class Model>
void RegisterDialogView() {
    RegisterDialog<Model>([](Model& model, QWidget* parent) {
        return std::unique_ptr<QDialog>(new View(model, parent));
    });
}

}  // namespace dorimo
