// SPDX-License-Identifier: MIT
#include "big_num.h"

namespace quadsolve::detail {

namespace {

// Computes in place on 32-bit limbs, with 64-bit intermediates that hold each carry or borrow.
// Comparing, measuring and dividing rely on a nonzero top limb, so the operations that can leave
// zeros on top end in trim(). To divide, a caller shifts both numbers left until the divisor's top
// bit is set; divide_normalized then returns the quotient and leaves the remainder in the
// dividend.
constexpr uint32_t kPow5Step = 1220703125; // 5^13, the largest power of 5 below 2^32
constexpr int kPow5StepExponent = 13;

} // namespace

// Nothing is trimmed here, so m must not be 0 for a nonzero number: its zeroed limbs would still
// count in size_.
void BigNum::mul_add(uint32_t m, uint32_t a) {
  uint64_t carry = a;
  for (std::size_t i = 0; i < size_; ++i) {
    // Cannot overflow: at most (2^32 - 1)^2 + (2^32 - 1) = 2^64 - 2^32, which also keeps the next
    // carry within 32 bits.
    const uint64_t t = static_cast<uint64_t>(limbs_[i]) * m + carry;
    limbs_[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) {
    assert(size_ < kLimbs);
    limbs_[size_++] = static_cast<uint32_t>(carry);
  }
}

void BigNum::shift_left(std::size_t bits) {
  if (size_ == 0 || bits == 0) {
    return;
  }
  const std::size_t words = bits / 32;
  const auto b = static_cast<unsigned>(bits % 32);
  const std::size_t new_size = size_ + words + 1;
  assert(new_size <= kLimbs);
  limbs_[new_size - 1] = 0;
  // Runs from the top down because limbs move up, and the other order would overwrite limbs not
  // yet read. Shifting 0x80000001 by 36 gives words = 1 and b = 4: limb 2 becomes 8, limb 1 0x10
  // and limb 0 zero.
  for (std::size_t i = size_; i-- > 0;) {
    const uint64_t v = static_cast<uint64_t>(limbs_[i]) << b;
    limbs_[i + words + 1] |= static_cast<uint32_t>(v >> 32);
    limbs_[i + words] = static_cast<uint32_t>(v);
  }
  for (std::size_t i = 0; i < words; ++i) {
    limbs_[i] = 0;
  }
  size_ = new_size;
  trim();
}

int BigNum::compare(const BigNum &o) const {
  if (size_ != o.size_) {
    return size_ < o.size_ ? -1 : 1;
  }
  for (std::size_t i = size_; i-- > 0;) {
    if (limbs_[i] != o.limbs_[i]) {
      return limbs_[i] < o.limbs_[i] ? -1 : 1;
    }
  }
  return 0;
}

void BigNum::subtract(const BigNum &o) {
  uint64_t borrow = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    // Needs 64 bits: a limb of 0xFFFFFFFF plus a borrow is 2^32, which would wrap to 0 in 32 bits
    // and lose the borrow.
    const uint64_t sub = (i < o.size_ ? o.limbs_[i] : 0) + borrow;
    const uint64_t cur = limbs_[i];
    limbs_[i] = static_cast<uint32_t>(cur - sub);
    borrow = cur < sub ? 1 : 0;
  }
  trim();
}

std::array<uint32_t, 3> BigNum::divide_normalized(const BigNum &v) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  const std::size_t n = v.size_;
  assert(n > 0 && (v.limbs_[n - 1] >> 31) == 1);
  std::array<uint32_t, 3> quotient{};
  if (size_ < n) {
    return quotient;
  }
  // One quotient limb more than the three may be computed, and it is 0.
  assert(size_ < kLimbs && size_ - n <= quotient.size());
  limbs_[size_] = 0; // the top of the first partial remainder
  for (std::size_t j = size_ - n + 1; j-- > 0;) {
    const uint64_t top = (static_cast<uint64_t>(limbs_[j + n]) << 32) | limbs_[j + n - 1];
    uint64_t qhat = top / v.limbs_[n - 1];
    uint64_t rhat = top % v.limbs_[n - 1];
    // With one divisor limb the estimate is already exact. The qhat >= kBase test comes first so
    // that the product is formed only when it fits 64 bits; once rhat reaches 2^32, rhat << 32
    // would overflow, hence the break.
    while (n >= 2 &&
           (qhat >= kBase || qhat * v.limbs_[n - 2] > ((rhat << 32) | limbs_[j + n - 2]))) {
      --qhat;
      rhat += v.limbs_[n - 1];
      if (rhat >= kBase) {
        break;
      }
    }
    // limbs j .. j + n minus qhat * v.
    uint64_t carry = 0;
    uint64_t borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const uint64_t product = qhat * v.limbs_[i] + carry;
      carry = product >> 32;
      const uint64_t sub = (product & 0xFFFFFFFF) + borrow;
      const uint64_t cur = limbs_[i + j];
      limbs_[i + j] = static_cast<uint32_t>(cur - sub);
      borrow = cur < sub ? 1 : 0;
    }
    const uint64_t sub = carry + borrow;
    const uint64_t cur = limbs_[j + n];
    limbs_[j + n] = static_cast<uint32_t>(cur - sub);
    // Below zero (the estimate was too large): add v back until the sum
    // carries out of the top limb, which is once at most after the
    // estimate's correction above, but right whatever the estimate.
    for (bool negative = cur < sub; negative;) {
      --qhat;
      uint64_t add_carry = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const uint64_t sum = static_cast<uint64_t>(limbs_[i + j]) + v.limbs_[i] + add_carry;
        limbs_[i + j] = static_cast<uint32_t>(sum);
        add_carry = sum >> 32;
      }
      const uint64_t top_sum = static_cast<uint64_t>(limbs_[j + n]) + add_carry;
      limbs_[j + n] = static_cast<uint32_t>(top_sum);
      negative = (top_sum >> 32) == 0;
    }
    if (j < quotient.size()) {
      quotient[j] = static_cast<uint32_t>(qhat);
    } else {
      assert(qhat == 0);
    }
  }
  // The remainder is below v, so n limbs hold it.
  size_ = n;
  trim();
  return quotient;
}

U128 BigNum::top_bits() const {
  // Negative for numbers under 128 bits, whose missing low bits read as zero: 5 has 3 bits, low is
  // -125, and hi becomes 5 << 61.
  const auto low = static_cast<std::int64_t>(bit_length()) - 128;
  U128 r{bits_from(low + 64), bits_from(low)};
  if (low > 0) {
    const auto word = static_cast<std::size_t>(low / 32);
    bool sticky = (limbs_[word] & ((uint32_t{1} << (low % 32)) - 1)) != 0;
    for (std::size_t i = 0; i < word && !sticky; ++i) {
      sticky = limbs_[i] != 0;
    }
    if (sticky) {
      r.lo |= 1;
    }
  }
  return r;
}

uint64_t BigNum::bits_from(std::int64_t pos) const {
  // Rounds down for negative positions too, keeping off in 0 to 31: pos = -1 gives word -1 and off
  // 31. At off 31 the 64 bits touch three limbs, hence the loop's count.
  const std::int64_t word = pos >= 0 ? pos / 32 : -((31 - pos) / 32);
  const std::int64_t off = pos - word * 32;
  uint64_t r = 0;
  for (std::int64_t k = 0; k < 3; ++k) {
    const uint64_t v = limb_at(word + k);
    const std::int64_t sh = 32 * k - off;
    if (sh < 0) {
      r |= v >> static_cast<unsigned>(-sh);
    } else if (sh < 64) {
      r |= v << static_cast<unsigned>(sh);
    }
  }
  return r;
}

void mul_pow5(BigNum &x, std::int64_t p) {
  for (; p >= kPow5StepExponent; p -= kPow5StepExponent) {
    x.mul_add(kPow5Step, 0);
  }
  // At most 5^12 = 244140625, so it fits a limb. For p = 30, two steps of 5^13 leave 4, and rest
  // is 625.
  uint32_t rest = 1;
  for (; p > 0; --p) {
    rest *= 5;
  }
  x.mul_add(rest, 0);
}

} // namespace quadsolve::detail
