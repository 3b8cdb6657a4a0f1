// Orvane Windows checks: the PE image as mapped by the loader: headers, exports,
// imports, relocations and the zero timestamps that make builds reproducible.
#include "check.h"
#include "module_under_test.h"

#include <cstring>

namespace {

// The mapped image and its headers.
struct IMAGE_VIEW {
    // Each RVA in the headers is an offset from this address. The loader has already laid out the
    // sections, so no translation to file offsets is needed.
    const BYTE* base;                     // module handle as bytes
    const IMAGE_NT_HEADERS32* nt;         // PE headers
    const IMAGE_SECTION_HEADER* sections; // section table
    unsigned section_count;               // entries in it
};

// A module handle is the address the image is mapped at, so the DOS header lies at offset 0 and
// its e_lfanew leads to the PE headers. Nothing is copied: the view is valid only while the
// library stays loaded.
IMAGE_VIEW view_of(HMODULE handle) {
    const BYTE* base = reinterpret_cast<const BYTE*>(handle);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS32* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    // The section table begins where the optional header ends. That end comes from
    // SizeOfOptionalHeader, the size the image itself declares, not from sizeof the structure.
    const BYTE* optional = reinterpret_cast<const BYTE*>(&nt->OptionalHeader);
    const IMAGE_SECTION_HEADER* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        optional + nt->FileHeader.SizeOfOptionalHeader);
    return {base, nt, sections, nt->FileHeader.NumberOfSections};
}

const IMAGE_DATA_DIRECTORY& directory(const IMAGE_VIEW& image, unsigned entry) {
    return image.nt->OptionalHeader.DataDirectory[entry];
}

// The RVA is not compared with the image's bounds. Callers test a directory's Size first, because
// an absent directory has RVA 0 and would yield the DOS header.
template <typename RECORD> const RECORD* at_rva(const IMAGE_VIEW& image, DWORD rva) {
    return reinterpret_cast<const RECORD*>(image.base + rva);
}

// The section that holds `rva`, or null.
const IMAGE_SECTION_HEADER* section_of(const IMAGE_VIEW& image, DWORD rva) {
    for (unsigned i = 0; i < image.section_count; ++i) {
        const IMAGE_SECTION_HEADER& s = image.sections[i];
        // The range is half open: with VirtualAddress 0x1000 and VirtualSize 0x200, 0x11ff is
        // inside and 0x1200 is not. Padding after VirtualSize belongs to no section.
        if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize) return &s;
    }
    return nullptr;
}

void check_headers(const IMAGE_VIEW& image) {
    const IMAGE_FILE_HEADER& file = image.nt->FileHeader;
    const IMAGE_OPTIONAL_HEADER32& optional = image.nt->OptionalHeader;
    check_u32(image.nt->Signature, IMAGE_NT_SIGNATURE, "PE signature");
    check_u32(file.Machine, IMAGE_FILE_MACHINE_I386, "machine");
    check((file.Characteristics & IMAGE_FILE_DLL) != 0, "image is not a DLL");
    check_u32(file.TimeDateStamp, 0, "PE header timestamp");
    check_u32(optional.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC, "optional header magic");
    // Both bits are compared as one mask, so losing either one fails the check, while other
    // characteristics may be set freely.
    const WORD wanted = IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
    check_u32(optional.DllCharacteristics & wanted, wanted, "DYNAMIC_BASE and NX_COMPAT");
    check(optional.AddressOfEntryPoint != 0, "no entry point");
    // DYNAMIC_BASE needs these: without relocations the loader could not move a 32-bit image away
    // from its preferred base.
    check(directory(image, IMAGE_DIRECTORY_ENTRY_BASERELOC).Size > 0, "no base relocations");
    check_u32(directory(image, IMAGE_DIRECTORY_ENTRY_DEBUG).Size, 0, "debug directory size");
    check_u32(directory(image, IMAGE_DIRECTORY_ENTRY_TLS).Size, 0, "TLS directory size");
}

// Exports: exactly ImportTable and Linkage by name, both in writable, non-code data.
const char* const export_names[] = {"ImportTable", "Linkage"}; // ORDER: sorted, as stored

void check_export_target(const IMAGE_VIEW& image, const char* name, DWORD rva, const void* got) {
    // Two routes to the same export must agree: the address from walking the export directory here
    // and the one GetProcAddress gave in main.cpp.
    check_ptr(image.base + rva, got, name);
    const IMAGE_SECTION_HEADER* section = section_of(image, rva);
    if (!check(section != nullptr, "%s lies in no section", name)) return;
    const DWORD flags = section->Characteristics;
    check((flags & IMAGE_SCN_MEM_EXECUTE) == 0, "%s lies in code", name);
    // check_records later stores a pointer in ImportTable through this very address, which would
    // fault on a read-only page.
    check((flags & IMAGE_SCN_MEM_WRITE) != 0, "%s lies in read-only data", name);
}

void check_exports(const IMAGE_VIEW& image, const LOADED_MODULE& module) {
    const IMAGE_DATA_DIRECTORY& entry = directory(image, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (!check(entry.Size > 0, "no export directory")) return;
    const IMAGE_EXPORT_DIRECTORY* exports =
        at_rva<IMAGE_EXPORT_DIRECTORY>(image, entry.VirtualAddress);
    check_u32(exports->TimeDateStamp, 0, "export directory timestamp");
    check(std::strcmp(at_rva<char>(image, exports->Name), "Orvane.gau") == 0,
          "export directory names %s", at_rva<char>(image, exports->Name));
    // The loop below reads exactly two entries of each array, so both counts must hold before it
    // starts. A wrong name count returns without comparing the address count.
    if (!check_u32(exports->NumberOfNames, 2, "exported names") ||
        !check_u32(exports->NumberOfFunctions, 2, "exported addresses"))
        return;
    const DWORD* names = at_rva<DWORD>(image, exports->AddressOfNames);
    const WORD* ordinals = at_rva<WORD>(image, exports->AddressOfNameOrdinals);
    const DWORD* addresses = at_rva<DWORD>(image, exports->AddressOfFunctions);
    // Same order as export_names, since one index picks both. A third export would need a new
    // entry in each array, new counts above and a new loop bound.
    const void* records[] = {module.import_table, module.linkage};
    for (unsigned i = 0; i < 2; ++i) {
        const char* name = at_rva<char>(image, names[i]);
        check(std::strcmp(name, export_names[i]) == 0, "export %u is %s, expected %s", i, name,
              export_names[i]);
        // Name i does not own address i: ordinals[i] gives the index into the address array. With
        // ordinals {1, 0}, the first name's record would be at addresses[1].
        check_export_target(image, export_names[i], addresses[ordinals[i]], records[i]);
    }
}

// Imports: none, or KERNEL32.dll and msvcrt.dll only.
void check_imports(const IMAGE_VIEW& image) {
    const IMAGE_DATA_DIRECTORY& entry = directory(image, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (entry.Size == 0) return;
    const IMAGE_IMPORT_DESCRIPTOR* d = at_rva<IMAGE_IMPORT_DESCRIPTOR>(image, entry.VirtualAddress);
    // The descriptor array has no count; an entry whose Name is 0 closes it.
    for (; d->Name != 0; ++d) {
        const char* dll = at_rva<char>(image, d->Name);
        check(lstrcmpiA(dll, "KERNEL32.dll") == 0 || lstrcmpiA(dll, "msvcrt.dll") == 0,
              "imports from %s", dll);
        check_u32(d->TimeDateStamp, 0, "import descriptor timestamp");
    }
}

// Every directory of the resource tree carries timestamp 0.
void check_resource_tree(const BYTE* root, DWORD offset, unsigned level) {
    // Offsets in the resource tree count from its root, not from the current directory or the
    // image base, so `root` goes down the recursion unchanged.
    const IMAGE_RESOURCE_DIRECTORY* dir =
        reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY*>(root + offset);
    check(dir->TimeDateStamp == 0, "resource directory at level %u has timestamp %lu", level,
          dir->TimeDateStamp);
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* entries =
        reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY*>(dir + 1);
    const unsigned count = dir->NumberOfNamedEntries + dir->NumberOfIdEntries;
    // Named entries come first and id entries follow in the same array, hence the summed count.
    // The level test bounds the recursion: a directory at level 3 still has its timestamp checked,
    // but its entries are not followed.
    for (unsigned i = 0; i < count && level < 3; ++i) {
        if (entries[i].DataIsDirectory)
            check_resource_tree(root, entries[i].OffsetToDirectory, level + 1);
    }
}

void check_resource_timestamps(const IMAGE_VIEW& image) {
    const IMAGE_DATA_DIRECTORY& entry = directory(image, IMAGE_DIRECTORY_ENTRY_RESOURCE);
    if (!check(entry.Size > 0, "no resource directory")) return;
    check_resource_tree(image.base + entry.VirtualAddress, 0, 0);
}

} // namespace

void check_image(const LOADED_MODULE& module) {
    check_group("image");
    const IMAGE_VIEW image = view_of(module.handle);
    check_headers(image);
    check_exports(image, module);
    check_imports(image);
    check_resource_timestamps(image);
}
