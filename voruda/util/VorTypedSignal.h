#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Value.h"
#include "voruda/util/IVorSignal.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal1.h"
#include "voruda/util/VorSignal2.h"
#include "voruda/util/VorSignal3.h"
#include "voruda/util/VorSignal4.h"

namespace voruda::util {

// The typed front of the signals: static operations on a signal, and its creation as the
// concrete class whose arity is that of the listener type. The class argument of the
// `toSignal` functions only names the typed signal and is not used.
class VorTypedSignal {
public:
    using Listener = IVorSignal::Listener;

    static void add(const runtime::Ref<IVorSignal>& signal, const Listener& listener);
    static void addOnce(const runtime::Ref<IVorSignal>& signal, const Listener& listener);
    static void remove(const runtime::Ref<IVorSignal>& signal, const Listener& listener);
    static bool has(const runtime::Ref<IVorSignal>& signal, const Listener& listener);
    static void removeAll(const runtime::Ref<IVorSignal>& signal);
    // The signal's `dispatch` field, read by name.
    static runtime::Ref<runtime::Function> get_dispatch(const runtime::Ref<IVorSignal>& signal);

    static runtime::Ref<VorSignal0> toSignal0(const runtime::Value& typed = {});
    static runtime::Ref<VorSignal1> toSignal1(const runtime::Value& typed = {});
    static runtime::Ref<VorSignal2> toSignal2(const runtime::Value& typed = {});
    static runtime::Ref<VorSignal3> toSignal3(const runtime::Value& typed = {});
    static runtime::Ref<VorSignal4> toSignal4(const runtime::Value& typed = {});

    // The by-name table of the statics (the typed front has no instances).
    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::util
