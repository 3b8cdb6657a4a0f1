// Orvane module files: a small decoder of 32-bit x86 code, enough to follow how a module's
// code calls the host's services: each instruction's length, and what it does to the eight
// general registers where that matters (loads from memory, copies, indirect calls and jumps,
// the registers it overwrites).
//
// USAGE
//   std::optional<Instruction> i = decode(code.subspan(at));   // nullopt: not decoded
//   if (i && i->kind == Kind::call_memory) ... i->base, i->disp ...
// Limits: 32-bit code only; an address-size prefix (0x67), far pointers of 16 bits, VEX and
// EVEX encodings (AVX) and the rarer system instructions are not decoded (nullopt), so a
// scan stops there. Registers written are tracked for the general-purpose forms compilers
// emit (moves, arithmetic, shifts, multiplies, string instructions, pops, calls clobbering
// eax, ecx and edx); floating-point and vector instructions write no general register,
// except the few that move a vector into one (movd, pmovmskb and the like), which count as
// writing it. A memory operand is [base + disp] only without an index; with an index it is
// "complex".
#ifndef ORVANE_HOST_MODFILE_X86_DECODE_H
#define ORVANE_HOST_MODFILE_X86_DECODE_H

#include <cstdint>
#include <optional>
#include <span>

namespace orvane::modfile::x86 {

// Register numbers as the encoding gives them.
enum Reg : std::uint8_t { eax, ecx, edx, ebx, esp, ebp, esi, edi, none = 0xFF };

enum class Kind : std::uint8_t {
    other,       // anything else
    load,        // reg <- [base + disp] (mov r32, r/m32), or [disp] when base is none
    copy,        // reg <- base (mov r32, r32)
    call_memory, // call [base + disp]
    jump_memory, // jmp [base + disp]
    call_reg,    // call reg
    jump_reg,    // jmp reg
    call_near,   // call rel32
    ends,        // ret, an unconditional relative jump, int3, hlt: no fall-through
};

struct Instruction {
    std::uint8_t length = 0;  // bytes
    Kind kind = Kind::other;  // see Kind
    Reg reg = none;           // load, copy, call_reg, jump_reg: the register
    Reg base = none;          // load, copy, *_memory: the base register (none: absolute)
    bool complex = false;     // the memory operand has an index register
    std::int32_t disp = 0;    // the memory operand's displacement
    std::uint8_t written = 0; // bit r set: general register r is overwritten
};

std::optional<Instruction> decode(std::span<const std::uint8_t> code);

} // namespace orvane::modfile::x86

#endif // ORVANE_HOST_MODFILE_X86_DECODE_H
