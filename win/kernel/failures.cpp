// Planned failures of single platform calls. The plans are program-wide: KERNEL, GDI and
// USER ask here at each call of a kind they can fail, and a plan strikes once, on the N-th
// call it matches, then is gone.
#include "win/kernel/kernel.h"

#include <vector>

namespace {

std::vector<KernelFailure> plans;
int systemWork = 0;  // depth of the system's own work in progress

bool Matches(const KernelFailure& plan, const char* name, long size, int width, int height)
{
    if (!plan.name.empty() && (!name || lstrcmpi(plan.name.c_str(), name) != 0)) return false;
    if (plan.size >= 0 && plan.size != size) return false;
    if (plan.width >= 0 && (plan.width != width || plan.height != height)) return false;
    return true;
}

}  // namespace

void KernelPlanFailure(const KernelFailure& failure)
{
    KernelFailure plan = failure;
    if (plan.nth < 1) plan.nth = 1;
    plans.push_back(plan);
}

bool KernelFailureStrikes(KernelFailKind kind, const char* name, long size, int width, int height)
{
    if (systemWork > 0) return false;
    bool strikes = false;
    for (auto it = plans.begin(); it != plans.end();) {
        if (it->kind == kind && Matches(*it, name, size, width, height) && --it->nth == 0) {
            strikes = true;
            it = plans.erase(it);
        } else {
            ++it;
        }
    }
    return strikes;
}

int KernelPlannedFailures() { return (int)plans.size(); }

void KernelResetFailures() { plans.clear(); }

KernelSystemWork::KernelSystemWork() { ++systemWork; }
KernelSystemWork::~KernelSystemWork() { --systemWork; }
