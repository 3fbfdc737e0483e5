#pragma once

#include "runtime/Array.h"
#include "runtime/Ref.h"

namespace voruda::addons::ui::interfaces {

// A widget that carries a list of parameters and hands it to every event it reports. Null when
// the widget has none (the default).
class IHasParams {
public:
    virtual ~IHasParams() = default;
    virtual runtime::Ref<runtime::Array> get_params() const = 0;
    virtual runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value) = 0;
};

}  // namespace voruda::addons::ui::interfaces
