// The engines this host was built with.
#include "guest/engines/guest_engine.h"

extern const GuestEngineRoutines EMULATED_ENGINE;
#if KELP_NATIVE_GUEST
extern const GuestEngineRoutines NATIVE_ENGINE;
#endif

const GuestEngineRoutines* GuestEngineFor(GuestEngine engine)
{
    switch (engine) {
    case GUEST_ENGINE_NATIVE:
#if KELP_NATIVE_GUEST
        return &NATIVE_ENGINE;
#else
        return nullptr;
#endif
    case GUEST_ENGINE_EMULATED:
        return &EMULATED_ENGINE;
    }
    return nullptr;
}

#if !KELP_NATIVE_GUEST
NativeSegmentBases NativeBases()
{
    return {};
}
#endif
