// Orvane Windows checks: the recording host's service table as a 32-bit module meets it.
// Every slot answers, and pops the argument words record_layout.def gives its service (none
// where the def has no row), so that a module calling a service this host does not serve
// finds its stack as it left it. The table is built as every host builds its own
// (frame/service_table.h).
#include "check.h"
#include "fake_host.h"
#include "module_under_test.h"

#include <cstring>

namespace {

// The argument words of the service at each offset, as the def gives them.
struct SERVICE_ROW {
    const char* name; // the member's name
    UINT32 offset;    // bytes from the table's start
    UINT32 words;     // argument words it pops
};
constexpr SERVICE_ROW service_rows[] = {
#define ORVANE_SERVICE(service, offset, words, evidence) {#service, offset, words},
#include "frame/record_layout.def"
};

// Calls `routine` with `words` zero words pushed, stdcall; gives the bytes it left on the
// stack (0 when it popped exactly its words) and its 32-bit result. The FPU
// stack is emptied after the call, whether or not the routine gave a FLOAT64 there.
UINT32 call_with_words(SERVICE_SLOT routine, UINT32 words, UINT32* result) {
    UINT32 before = 0;
    UINT32 after = 0;
    UINT32 eax = 0;
    std::memcpy(&eax, &routine, sizeof eax);
    UINT32 count = words;
    __asm__ volatile("movl %%esp, %%esi\n\t"
                     "1:\n\t"
                     "jecxz 2f\n\t"
                     "pushl $0\n\t"
                     "decl %%ecx\n\t"
                     "jmp 1b\n\t"
                     "2:\n\t"
                     "call *%%eax\n\t"
                     "emms\n\t"
                     "movl %%esp, %%edi\n\t"
                     "movl %%esi, %%esp\n\t"
                     : "=S"(before), "=D"(after), "+a"(eax), "+c"(count)
                     :
                     : "edx", "memory", "cc");
    *result = eax;
    return before - after;
}

} // namespace

void check_services() {
    check_group("services");
    SERVICE_SLOT slots[service_slot_count];
    static_assert(sizeof slots == sizeof fake_panels);
    std::memcpy(slots, &fake_panels, sizeof slots);
    // The services the recording host serves itself, which the module calls.
    const void* served[] = {
        reinterpret_cast<const void*>(fake_panels.lookup_var),
        reinterpret_cast<const void*>(fake_panels.trigger_key_event),
        reinterpret_cast<const void*>(fake_panels.element_list_query),
        reinterpret_cast<const void*>(fake_panels.element_list_install),
        reinterpret_cast<const void*>(fake_panels.element_list_initialize),
        reinterpret_cast<const void*>(fake_panels.element_list_update),
        reinterpret_cast<const void*>(fake_panels.element_list_generate),
        reinterpret_cast<const void*>(fake_panels.element_list_draw),
        reinterpret_cast<const void*>(fake_panels.element_list_plot),
        reinterpret_cast<const void*>(fake_panels.element_list_kill),
    };
    unsigned answered = 0;
    for (UINT32 slot = 0; slot < service_slot_count; ++slot) {
        const UINT32 offset = slot * 4;
        if (!check(slots[slot] != nullptr, "slot +0x%X is null", offset)) continue;
        bool is_served = false;
        for (const void* s : served) is_served |= s == reinterpret_cast<const void*>(slots[slot]);
        if (is_served) continue;
        const char* name = "(no row)";
        UINT32 words = 0;
        for (const SERVICE_ROW& row : service_rows) {
            if (row.offset == offset) {
                name = row.name;
                words = row.words;
            }
        }
        host_clear_calls();
        UINT32 result = 1;
        const UINT32 left = call_with_words(slots[slot], words, &result);
        check(left == 0, "+0x%X %s: pushed %u words, %d bytes left on the stack after it", offset,
              name, words, static_cast<int>(left));
        check(result == 0, "+0x%X %s answers %u, not 0", offset, name, result);
        check(host_call_count() == 1 && host_call(0).service == CALL_UNSERVED &&
                  host_call(0).value == offset,
              "+0x%X %s is not recorded once with its offset", offset, name);
        ++answered;
    }
    check_u32(answered, service_slot_count - 10, "slots answered by the counting routine");
    host_clear_calls();
}
