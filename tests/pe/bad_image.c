/* A DLL with every fault the hardening check looks for, so the check is seen to catch
   them: a section both writable and executable, a TLS directory, an import from a
   library other than KERNEL32.dll and msvcrt.dll, an import no one named, work in the
   entry point, and (by its link options) no DYNAMIC_BASE and no NX_COMPAT. */
unsigned __stdcall GetTickCount(void);
int __stdcall MessageBeep(unsigned type);

__attribute__((section(".wxtext,\"wx\" #"))) int bad_patched_code = 1;

struct bad_tls_directory {
    unsigned start, end, index, callbacks, zero_fill, flags;
};
unsigned bad_tls_index;
const struct bad_tls_directory _tls_used = {0, 0, (unsigned)&bad_tls_index, 0, 0, 0};

int __stdcall DllMain(void* module, unsigned reason, void* reserved) {
    (void)module;
    (void)reserved;
    return (int)GetTickCount() + MessageBeep(reason) + bad_patched_code;
}
