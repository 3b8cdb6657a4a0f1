// Orvane host tests: a gauge module with one fault, chosen by a BROKEN_* definition, for the
// cases in which the host must refuse a module with a message rather than crash or hang:
//   BROKEN_NULL_NAME     a gauge with no name
//   BROKEN_WILD_GAUGE    a gauge-table entry pointing outside the library
//   BROKEN_WILD_CHAIN    an element whose next list points outside the library
//   BROKEN_ENDLESS_INIT  an init routine that never returns
//   BROKEN_NO_LINKAGE    no Linkage export at all
//   BROKEN_NEEDS_GONE    a sound module that imports from a library that is not there
//   BROKEN_FAULT_INIT    an init routine that writes through a null pointer
//   BROKEN_FAULT_QUERY   a query routine (the first of a gauge's lifecycle) that does
//   BROKEN_FAULT_CALLBACK  a gauge callback whose helper does, from the third panel cycle on
//   BROKEN_FAULT_DEINIT  a deinit routine that does
//   BROKEN_UNKNOWN_KIND  an element of kind 9, which no host knows, drawn over the face
//   BROKEN_NEEDS_SOUND   a sound module whose init opens the sound device and whose gauge
//                        callback then plays through it as if it were there
// One static face element, one gauge in slot 0; nothing else.
#include "frame/gauge_table.h"

#define EXPORTED __declspec(dllexport)

#if defined(BROKEN_NEEDS_GONE)
extern "C" __declspec(dllimport) int orvane_gone_routine(void);
#endif
#if defined(BROKEN_NEEDS_SOUND)
extern "C" __declspec(dllimport) long __stdcall DirectSoundCreate(const void* device, void** out,
                                                                  void* outer);
#endif

namespace {

[[maybe_unused]] void* broken_sound = nullptr; // the sound device's interface, if any

// A write to address 0, which no compiler may leave out.
[[maybe_unused]] __attribute__((noinline)) void write_through_null() {
    __asm__ volatile("movl $1, 0" ::: "memory");
}

// Each fault leaves some of these records out of the module it builds.
[[maybe_unused]] void FSAPI broken_init() {
#if defined(BROKEN_ENDLESS_INIT)
    for (;;) __asm__ volatile("" ::: "memory"); // a loop the compiler must keep
#elif defined(BROKEN_FAULT_INIT)
    write_through_null();
#elif defined(BROKEN_NEEDS_SOUND)
    if (DirectSoundCreate(nullptr, &broken_sound, nullptr) < 0) broken_sound = nullptr;
#endif
}

[[maybe_unused]] void FSAPI broken_deinit() {
#if defined(BROKEN_NEEDS_GONE)
    orvane_gone_routine();
#elif defined(BROKEN_FAULT_DEINIT)
    write_through_null();
#endif
}

[[maybe_unused]] volatile int broken_cycles = 0;

// Not a tail call, so that the stack shows the routine the host called.
[[maybe_unused]] void FSAPI broken_query() {
    write_through_null();
    broken_cycles = 0;
}

// Plays through the sound device's interface, there or not: its first method, called as a
// module that never checks would call it.
[[maybe_unused]] void FSAPI broken_play(GAUGEHDR*, SINT32 service, UINT32) {
    if (service != PANEL_SERVICE_PRE_UPDATE) return;
    auto* object = static_cast<void (***)(void*)>(broken_sound);
    if (object == nullptr)
        write_through_null();
    else
        (**object)(object);
    broken_cycles = broken_cycles + 1;
}

[[maybe_unused]] void FSAPI broken_callback(GAUGEHDR*, SINT32 service, UINT32) {
    if (service != PANEL_SERVICE_PRE_UPDATE) return;
    broken_cycles = broken_cycles + 1;
    if (broken_cycles >= 3) write_through_null();
}

GAUGEHDR broken_gauge;

// A static image of bitmap 0x1000 at (0, 0) owned by the gauge, flags as loaded.
constexpr ELEMENT_STATIC_IMAGE broken_image(ELEMENT_HEADER** next) {
    ELEMENT_STATIC_IMAGE image{};
    image.header.element_type = ELEMENT_TYPE_STATIC_IMAGE;
    image.header.resource_id = 0x1000;
    image.header.gauge_header = &broken_gauge;
    image.header.next_element = next;
    image.header.image_flags = IMAGE_FLAGS_AS_LOADED;
    return image;
}

[[maybe_unused]] ELEMENT_STATIC_IMAGE broken_cover = broken_image(nullptr);

#if defined(BROKEN_WILD_CHAIN)
ELEMENT_HEADER* broken_next[] = {reinterpret_cast<ELEMENT_HEADER*>(0x10), nullptr};
#elif defined(BROKEN_UNKNOWN_KIND)
constexpr ELEMENT_STATIC_IMAGE odd_kind(ELEMENT_STATIC_IMAGE image) {
    image.header.element_type = 9;
    return image;
}
ELEMENT_STATIC_IMAGE broken_odd = odd_kind(broken_image(nullptr));
ELEMENT_HEADER* broken_next[] = {&broken_odd.header, nullptr};
#else
ELEMENT_HEADER* broken_next[] = {&broken_cover.header, nullptr};
#endif

ELEMENT_STATIC_IMAGE broken_face = broken_image(broken_next);

ELEMENT_HEADER* broken_list[] = {&broken_face.header};

struct Setup {
    Setup() {
        broken_gauge.gauge_header_version = GAUGE_HEADER_VERSION;
#if !defined(BROKEN_NULL_NAME)
        broken_gauge.gauge_name = "Broken";
#endif
        broken_gauge.elements_list = broken_list;
        broken_gauge.size_x_mm = 100;
#if defined(BROKEN_FAULT_QUERY)
        broken_gauge.query_routine = broken_query;
#endif
#if defined(BROKEN_FAULT_CALLBACK)
        broken_gauge.gauge_callback = broken_callback;
#endif
#if defined(BROKEN_NEEDS_SOUND)
        broken_gauge.gauge_callback = broken_play;
#endif
    }
} setup;

} // namespace

extern "C" {
#if !defined(BROKEN_NO_LINKAGE)
EXPORTED MODULE_LINKAGE Linkage = {MODULE_ID,
                                   broken_init,
                                   broken_deinit,
                                   0,
                                   0,
                                   LINK_VERSION,
#if defined(BROKEN_WILD_GAUGE)
                                   {reinterpret_cast<GAUGEHDR*>(0x7ffe0000)}
#else
                                   {&broken_gauge}
#endif
};
#endif

EXPORTED IMPORT_TABLE ImportTable = {{PANELS_ENTRY_ID, nullptr}, {0, nullptr}};
}
