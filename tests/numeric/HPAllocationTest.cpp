// Scalar pushes, pops and operations must not touch the heap: the engine sits on the hot path
// of every calculation. This file replaces the global allocation functions of the test
// program to count the allocations made while a check is armed.

#include "EngineTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* CountedAlloc(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zul {
namespace {

using namespace zul::test;

class AllocationCount {
public:
    AllocationCount() {
        gAllocations = 0;
        gCounting = true;
    }
    ~AllocationCount() { gCounting = false; }
    long Count() const { return gAllocations.load(); }
};

TEST(HPAllocation, ScalarWorkDoesNotAllocate) {
    THPCalc calc('.');
    const Variant two = C(2, 1);
    const Variant three = R(3);
    const THPOperation kOps[] = {hpAdd, hpSub, hpMul, hpDiv, hpPwr, hpExc, hpSqrt,
                                 hpSin, hpLss, hpCHS, hpAbs, hpInt, hpLn};
    long allocations = 0;
    {
        AllocationCount count;
        for (int round = 0; round < 100; ++round) {
            for (const THPOperation op : kOps) {
                calc.Push(two);
                calc.Push(three);
                calc.ExecOp(op);
                calc.Pop();
            }
            // An error text is short enough to live inside the string.
            calc.Push(C(1));
            calc.Push(C(0));
            calc.ExecOp(hpDiv);
            calc.Reset();
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
}

TEST(HPAllocation, TheCounterSeesAllocations) {
    THPCalc calc('.');
    const TComplexArray v = Vec({1, 2, 3});
    long allocations = 0;
    {
        AllocationCount count;
        calc.PushVector(v); // stores a copy
        allocations = count.Count();
    }
    EXPECT_GT(allocations, 0);
}

} // namespace
} // namespace zul
