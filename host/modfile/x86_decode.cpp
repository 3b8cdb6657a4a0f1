// Orvane module files: the x86-32 decoder (x86_decode.h).
#include "host/modfile/x86_decode.h"

#include <cstddef>

namespace orvane::modfile::x86 {

namespace {

constexpr std::uint8_t bit(unsigned r) { return static_cast<std::uint8_t>(1u << (r & 7u)); }
// A byte register's number names al, cl, dl, bl, then ah, ch, dh, bh: its 32-bit register.
constexpr std::uint8_t byte_bit(unsigned r) { return bit(r & 3u); }
constexpr std::uint8_t clobbered_by_call = bit(eax) | bit(ecx) | bit(edx);

struct ModRm {
    unsigned mod = 0;
    unsigned reg = 0;
    unsigned rm = 0;
    Reg base = none;      // memory operand's base (none: absolute), when mod != 3
    bool complex = false; // memory operand with an index register
    std::int32_t disp = 0;
    std::size_t length = 0; // the ModRM byte, SIB and displacement
};

std::int32_t read_le(std::span<const std::uint8_t> code, std::size_t at, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(code[at + i]) << (8 * i);
    if (n == 1) return static_cast<std::int8_t>(v);
    return static_cast<std::int32_t>(v);
}

std::optional<ModRm> read_modrm(std::span<const std::uint8_t> code, std::size_t at) {
    if (at >= code.size()) return std::nullopt;
    ModRm m;
    const std::uint8_t b = code[at];
    m.mod = b >> 6;
    m.reg = (b >> 3) & 7u;
    m.rm = b & 7u;
    m.length = 1;
    if (m.mod == 3) return m;
    std::size_t disp_bytes = m.mod == 1 ? 1 : m.mod == 2 ? 4 : 0;
    m.base = static_cast<Reg>(m.rm);
    if (m.rm == 4) {
        if (at + 1 >= code.size()) return std::nullopt;
        const std::uint8_t sib = code[at + 1];
        m.length = 2;
        const unsigned index = (sib >> 3) & 7u;
        const unsigned base = sib & 7u;
        m.complex = index != 4;
        m.base = static_cast<Reg>(base);
        if (base == 5 && m.mod == 0) {
            m.base = none;
            disp_bytes = 4;
        }
    } else if (m.rm == 5 && m.mod == 0) {
        m.base = none;
        disp_bytes = 4;
    }
    if (at + m.length + disp_bytes > code.size()) return std::nullopt;
    if (disp_bytes != 0) m.disp = read_le(code, at + m.length, disp_bytes);
    m.length += disp_bytes;
    return m;
}

// Two-byte opcodes (after 0x0F): how many immediate bytes follow the ModRM, or -1 for no
// ModRM at all; nullopt where the opcode is not decoded.
std::optional<int> two_byte_form(std::uint8_t op) {
    if (op >= 0x80 && op <= 0x8F) return -2; // jcc rel32
    switch (op) {
    case 0x05:
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0B:
    case 0x31:
    case 0x77:
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA8:
    case 0xA9:
        return -1;
    case 0x70:
    case 0x71:
    case 0x72:
    case 0x73:
    case 0xA4:
    case 0xAC:
    case 0xBA:
    case 0xC2:
    case 0xC4:
    case 0xC5:
    case 0xC6:
        return 1;
    default:
        break;
    }
    if (op >= 0xC8 && op <= 0xCF) return -1; // bswap
    const bool modrm = op <= 0x03 || op == 0x0D || (op >= 0x10 && op <= 0x23) ||
                       (op >= 0x28 && op <= 0x2F) || (op >= 0x40 && op <= 0x6F) ||
                       (op >= 0x74 && op <= 0x76) || (op >= 0x7C && op <= 0x7F) ||
                       (op >= 0x90 && op <= 0x9F) || op == 0xA3 || op == 0xA5 || op == 0xAB ||
                       op == 0xAD || op == 0xAF || (op >= 0xB0 && op <= 0xB8) ||
                       (op >= 0xBB && op <= 0xC1) || op == 0xC3 || op == 0xC7 || op >= 0xD0;
    if (modrm) return 0;
    return std::nullopt;
}

// The general registers a two-byte opcode with ModRM writes.
std::uint8_t two_byte_writes(std::uint8_t op, const ModRm& m) {
    const std::uint8_t reg = bit(m.reg);
    const std::uint8_t rm = m.mod == 3 ? bit(m.rm) : 0;
    if ((op >= 0x40 && op <= 0x4F) || op == 0xAF || op == 0xB6 || op == 0xB7 || op == 0xBE ||
        op == 0xBF || op == 0xBC || op == 0xBD || op == 0xB8 || op == 0x2C || op == 0x2D ||
        op == 0x50 || op == 0xC5 || op == 0xD7 || op == 0x02 || op == 0x03)
        return reg;
    if ((op >= 0x90 && op <= 0x9F)) return m.mod == 3 ? byte_bit(m.rm) : 0;
    if (op == 0xA4 || op == 0xA5 || op == 0xAC || op == 0xAD || op == 0xAB || op == 0xB3 ||
        op == 0xBB || op == 0x7E || op == 0x20)
        return rm;
    if (op == 0xBA) return m.reg >= 5 ? rm : 0;
    if (op == 0xB0 || op == 0xB1) return static_cast<std::uint8_t>(rm | bit(eax));
    if (op == 0xC0 || op == 0xC1) return static_cast<std::uint8_t>(rm | reg);
    if (op == 0xC7) return static_cast<std::uint8_t>(bit(eax) | bit(edx));
    return 0;
}

} // namespace

std::optional<Instruction> decode(std::span<const std::uint8_t> code) {
    std::size_t at = 0;
    bool opsize = false;
    bool rep = false;
    for (;; ++at) {
        if (at >= code.size() || at >= 14) return std::nullopt;
        const std::uint8_t p = code[at];
        if (p == 0x66)
            opsize = true;
        else if (p == 0xF2 || p == 0xF3)
            rep = true;
        else if (p == 0x67)
            return std::nullopt;
        else if (p != 0xF0 && p != 0x26 && p != 0x2E && p != 0x36 && p != 0x3E && p != 0x64 &&
                 p != 0x65)
            break;
    }
    const std::uint8_t op = code[at++];
    const std::size_t iz = opsize ? 2 : 4; // a word or doubleword immediate
    Instruction out;
    std::size_t imm = 0;
    std::optional<ModRm> m;
    auto need_modrm = [&]() -> bool {
        m = read_modrm(code, at);
        if (!m) return false;
        at += m->length;
        return true;
    };
    auto finish = [&]() -> std::optional<Instruction> {
        if (at + imm > code.size() || at + imm > 15) return std::nullopt;
        out.length = static_cast<std::uint8_t>(at + imm);
        return out;
    };
    auto rm_bits = [&](bool byte) -> std::uint8_t {
        if (m->mod != 3) return 0;
        return byte ? byte_bit(m->rm) : bit(m->rm);
    };
    auto reg_bits = [&](bool byte) -> std::uint8_t {
        return byte ? byte_bit(m->reg) : bit(m->reg);
    };

    if (op == 0x0F) {
        if (at >= code.size()) return std::nullopt;
        const std::uint8_t op2 = code[at++];
        if (op2 == 0x38 || op2 == 0x3A) {
            if (at >= code.size()) return std::nullopt;
            ++at; // the third opcode byte
            if (!need_modrm()) return std::nullopt;
            imm = op2 == 0x3A ? 1 : 0;
            if (m->mod == 3 && op2 == 0x3A) out.written = bit(m->rm); // pextr*, extractps
            return finish();
        }
        const std::optional<int> form = two_byte_form(op2);
        if (!form) return std::nullopt;
        if (*form == -2) {
            imm = 4;
            return finish();
        }
        if (*form == -1) {
            if (op2 >= 0xC8 && op2 <= 0xCF) out.written = bit(op2 - 0xC8u);
            if (op2 == 0xA2) out.written = bit(eax) | bit(ecx) | bit(edx) | bit(ebx);
            if (op2 == 0x31) out.written = bit(eax) | bit(edx);
            if (op2 == 0xA1 || op2 == 0xA9) out.written = bit(esp);
            return finish();
        }
        if (!need_modrm()) return std::nullopt;
        imm = static_cast<std::size_t>(*form);
        out.written = two_byte_writes(op2, *m);
        return finish();
    }

    if (op < 0x40) {
        const unsigned low = op & 7u;
        if (low <= 3) {
            if (!need_modrm()) return std::nullopt;
            const bool byte = (op & 1u) == 0;
            const bool is_cmp = (op >> 3) == 7;
            if (!is_cmp) out.written = (op & 2u) != 0 ? reg_bits(byte) : rm_bits(byte);
            return finish();
        }
        if (low == 4 || low == 5) {
            imm = low == 4 ? 1 : iz;
            if ((op >> 3) != 7) out.written = bit(eax);
            return finish();
        }
        // push/pop of segment registers, decimal adjusts (prefixes were taken above)
        if ((op & 0xE7u) == 0x06 || (op & 0xE7u) == 0x07) {
            out.written = bit(esp);
            return finish();
        }
        out.written = bit(eax);
        return finish();
    }
    if (op < 0x50) { // inc, dec
        out.written = bit(op & 7u);
        return finish();
    }
    if (op < 0x58) { // push r32
        out.written = bit(esp);
        return finish();
    }
    if (op < 0x60) { // pop r32
        out.written = static_cast<std::uint8_t>(bit(op & 7u) | bit(esp));
        return finish();
    }
    if (op >= 0x70 && op <= 0x7F) { // jcc rel8
        imm = 1;
        return finish();
    }
    if (op >= 0x91 && op <= 0x97) { // xchg eax, r32
        out.written = static_cast<std::uint8_t>(bit(eax) | bit(op & 7u));
        return finish();
    }
    if (op >= 0xB0 && op <= 0xBF) { // mov r, imm
        imm = op < 0xB8 ? 1 : iz;
        out.written = op < 0xB8 ? byte_bit(op & 7u) : bit(op & 7u);
        return finish();
    }
    if (op >= 0xD8 && op <= 0xDF) { // x87: fnstsw ax is the one that writes a register
        if (!need_modrm()) return std::nullopt;
        if (op == 0xDF && m->mod == 3 && m->reg == 4) out.written = bit(eax);
        return finish();
    }

    switch (op) {
    case 0x60:
        out.written = bit(esp);
        return finish();
    case 0x61:
        out.written = 0xFF;
        return finish();
    case 0x62:
    case 0x63:
        if (!need_modrm()) return std::nullopt;
        return finish();
    case 0x68:
        imm = iz;
        out.written = bit(esp);
        return finish();
    case 0x6A:
        imm = 1;
        out.written = bit(esp);
        return finish();
    case 0x69:
    case 0x6B:
        if (!need_modrm()) return std::nullopt;
        imm = op == 0x69 ? iz : 1;
        out.written = reg_bits(false);
        return finish();
    case 0x6C:
    case 0x6D:
    case 0x6E:
    case 0x6F:
        out.written = static_cast<std::uint8_t>(bit(esi) | bit(edi) | (rep ? bit(ecx) : 0));
        return finish();
    case 0x80:
    case 0x81:
    case 0x82:
    case 0x83:
        if (!need_modrm()) return std::nullopt;
        imm = op == 0x81 ? iz : 1;
        if (m->reg != 7) out.written = rm_bits(op == 0x80 || op == 0x82);
        return finish();
    case 0x84:
    case 0x85:
        if (!need_modrm()) return std::nullopt;
        return finish();
    case 0x86:
    case 0x87:
        if (!need_modrm()) return std::nullopt;
        out.written = static_cast<std::uint8_t>(reg_bits(op == 0x86) | rm_bits(op == 0x86));
        return finish();
    case 0x88:
    case 0x89:
        if (!need_modrm()) return std::nullopt;
        out.written = rm_bits(op == 0x88);
        if (op == 0x89 && m->mod == 3 && !opsize) {
            out.kind = Kind::copy;
            out.reg = static_cast<Reg>(m->rm);
            out.base = static_cast<Reg>(m->reg);
        }
        return finish();
    case 0x8A:
    case 0x8B:
        if (!need_modrm()) return std::nullopt;
        out.written = reg_bits(op == 0x8A);
        if (op == 0x8B && !opsize) {
            out.reg = static_cast<Reg>(m->reg);
            if (m->mod == 3) {
                out.kind = Kind::copy;
                out.base = static_cast<Reg>(m->rm);
            } else {
                out.kind = Kind::load;
                out.base = m->base;
                out.complex = m->complex;
                out.disp = m->disp;
            }
        }
        return finish();
    case 0x8C:
    case 0x8D:
        if (!need_modrm()) return std::nullopt;
        out.written = op == 0x8D ? reg_bits(false) : rm_bits(false);
        return finish();
    case 0x8E:
        if (!need_modrm()) return std::nullopt;
        return finish();
    case 0x8F:
        if (!need_modrm()) return std::nullopt;
        out.written = static_cast<std::uint8_t>(rm_bits(false) | bit(esp));
        return finish();
    case 0x90:
    case 0x9B:
    case 0x9E:
    case 0xF5:
    case 0xF8:
    case 0xF9:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFD:
    case 0xD6:
        return finish();
    case 0x98:
    case 0x9F:
    case 0xD7:
        out.written = bit(eax);
        return finish();
    case 0x99:
        out.written = bit(edx);
        return finish();
    case 0x9C:
    case 0x9D:
        out.written = bit(esp);
        return finish();
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3:
        imm = 4;
        if (op <= 0xA1) out.written = bit(eax);
        if (op == 0xA1 && !opsize && at + 4 <= code.size()) {
            out.kind = Kind::load;
            out.reg = eax;
            out.base = none;
            out.disp = read_le(code, at, 4);
        }
        return finish();
    case 0xA4:
    case 0xA5:
    case 0xA6:
    case 0xA7:
        out.written = static_cast<std::uint8_t>(bit(esi) | bit(edi) | (rep ? bit(ecx) : 0));
        return finish();
    case 0xA8:
    case 0xA9:
        imm = op == 0xA8 ? 1 : iz;
        return finish();
    case 0xAA:
    case 0xAB:
    case 0xAE:
    case 0xAF:
        out.written = static_cast<std::uint8_t>(bit(edi) | (rep ? bit(ecx) : 0));
        return finish();
    case 0xAC:
    case 0xAD:
        out.written = static_cast<std::uint8_t>(bit(eax) | bit(esi) | (rep ? bit(ecx) : 0));
        return finish();
    case 0xC0:
    case 0xC1:
    case 0xD0:
    case 0xD1:
    case 0xD2:
    case 0xD3:
        if (!need_modrm()) return std::nullopt;
        imm = op <= 0xC1 ? 1 : 0;
        if (m->reg != 6) out.written = rm_bits(op == 0xC0 || op == 0xD0 || op == 0xD2);
        return finish();
    case 0xC2:
    case 0xC3:
    case 0xCA:
    case 0xCB:
        imm = op == 0xC2 || op == 0xCA ? 2 : 0;
        out.kind = Kind::ends;
        out.written = bit(esp);
        return finish();
    case 0xC6:
    case 0xC7:
        if (!need_modrm()) return std::nullopt;
        if (m->reg != 0) return std::nullopt;
        imm = op == 0xC6 ? 1 : iz;
        out.written = rm_bits(op == 0xC6);
        return finish();
    case 0xC8:
        imm = 3;
        out.written = static_cast<std::uint8_t>(bit(esp) | bit(ebp));
        return finish();
    case 0xC9:
        out.written = static_cast<std::uint8_t>(bit(esp) | bit(ebp));
        return finish();
    case 0xCC:
    case 0xF4:
        out.kind = Kind::ends;
        return finish();
    case 0xCD:
    case 0xD4:
    case 0xD5:
        imm = 1;
        if (op != 0xCD) out.written = bit(eax);
        return finish();
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
        imm = 1;
        if (op != 0xE3) out.written = bit(ecx);
        return finish();
    case 0xE4:
    case 0xE5:
        imm = 1;
        out.written = bit(eax);
        return finish();
    case 0xE6:
    case 0xE7:
        imm = 1;
        return finish();
    case 0xEC:
    case 0xED:
        out.written = bit(eax);
        return finish();
    case 0xEE:
    case 0xEF:
        return finish();
    case 0xE8:
        imm = 4;
        out.kind = Kind::call_near;
        out.written = clobbered_by_call | bit(esp);
        return finish();
    case 0xE9:
    case 0xEB:
        imm = op == 0xE9 ? 4 : 1;
        out.kind = Kind::ends;
        return finish();
    case 0xF6:
    case 0xF7:
        if (!need_modrm()) return std::nullopt;
        if (m->reg <= 1) imm = op == 0xF6 ? 1 : iz;
        if (m->reg == 2 || m->reg == 3) out.written = rm_bits(op == 0xF6);
        if (m->reg >= 4)
            out.written = op == 0xF6 ? bit(eax) : static_cast<std::uint8_t>(bit(eax) | bit(edx));
        return finish();
    case 0xFE:
        if (!need_modrm()) return std::nullopt;
        if (m->reg > 1) return std::nullopt;
        out.written = rm_bits(true);
        return finish();
    case 0xFF:
        if (!need_modrm()) return std::nullopt;
        switch (m->reg) {
        case 0:
        case 1:
            out.written = rm_bits(false);
            break;
        case 2:
        case 4:
            if (m->mod == 3) {
                out.kind = m->reg == 2 ? Kind::call_reg : Kind::jump_reg;
                out.reg = static_cast<Reg>(m->rm);
            } else {
                out.kind = m->reg == 2 ? Kind::call_memory : Kind::jump_memory;
                out.base = m->base;
                out.complex = m->complex;
                out.disp = m->disp;
            }
            if (m->reg == 2) out.written = clobbered_by_call | bit(esp);
            break;
        case 3:
        case 5:
            if (m->mod == 3) return std::nullopt;
            out.kind = m->reg == 3 ? Kind::other : Kind::ends;
            if (m->reg == 3) out.written = clobbered_by_call | bit(esp);
            break;
        case 6:
            out.written = bit(esp);
            break;
        default:
            return std::nullopt;
        }
        return finish();
    default:
        return std::nullopt;
    }
}

} // namespace orvane::modfile::x86
