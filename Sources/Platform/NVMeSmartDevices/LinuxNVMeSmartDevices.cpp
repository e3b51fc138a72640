/*
 * Lists NVMe controllers under the sysfs class folder and reads each controller's SMART / Health
 * log page through the admin ioctl on its device node. services() rebuilds the sorted
 * controller-name list that readSmartLog indexes into, so services() must run first, and indices
 * follow its order. Model numbers lose their trailing line breaks and are made valid UTF-8;
 * product names are left unset.
 */
#include "Platform/NVMeSmartDevices/LinuxNVMeSmartDevices.hpp"

#include <fcntl.h>
#include <linux/nvme_ioctl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo::platform {

namespace {

/// nvme0 < nvme2 < nvme10.
bool controllerOrder(const std::string& a, const std::string& b) {
    // Shorter names sort first, so numeric suffixes sort by value: nvme2 (5 chars) comes before
    // nvme10 (6 chars).
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool isControllerName(const std::string& name) {
    // Accepts only "nvme" followed by one or more digits, so names such as nvme0n1 are left out.
    if (name.rfind("nvme", 0) != 0 || name.size() == 4) return false;
    return std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LinuxNVMeSmartDevices::LinuxNVMeSmartDevices(SysRoot root) : root_(std::move(root)) {}

std::optional<std::vector<NVMeService>> LinuxNVMeSmartDevices::services() {
    controllers_.clear();
    for (auto& name : root_.list("/sys/class/nvme")) {
        if (isControllerName(name)) controllers_.push_back(name);
    }
    std::sort(controllers_.begin(), controllers_.end(), controllerOrder);
    std::vector<NVMeService> out;
    for (const auto& name : controllers_) {
        NVMeService service;
        NVMeService::Properties props;
        // sysfs pads the model with blanks; the reader trims what it uses.
        if (auto model = root_.readText("/sys/class/nvme/" + name + "/model", 4096)) {
            while (!model->empty() && model->back() == '\n') model->pop_back();
            props.modelNumber = UTF8Decoder::decodeReplacing(*model);
        }
        service.properties = props;
        out.push_back(std::move(service));
    }
    return out;
}

int LinuxNVMeSmartDevices::readSmartLog(std::size_t index, LogPage& page) {
    // An index past the list from the last services() call, or any call before services(), gives
    // ENODEV.
    if (index >= controllers_.size()) return ENODEV;
    const auto device = root_.path("/dev/" + controllers_[index]);
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The page is zeroed before the command, so the caller's earlier contents never survive a
    // failed read.
    page.fill(0);
    nvme_admin_cmd cmd;
    std::memset(&cmd, 0, sizeof cmd);
    cmd.opcode = 0x02;       // Get Log Page
    cmd.nsid = 0xFFFFFFFFu;  // the controller as a whole
    cmd.addr = static_cast<__u64>(reinterpret_cast<std::uintptr_t>(page.data()));
    cmd.data_len = static_cast<__u32>(page.size());
    const __u32 dwords = static_cast<__u32>(page.size() / 4);
    // 512 bytes is 128 dwords, sent 0-based as 127 in the upper half: (127 << 16) | 0x02 =
    // 0x7F0002.
    cmd.cdw10 = ((dwords - 1) << 16) | 0x02u;  // number of dwords (0-based) and the SMART / Health log id
    int result = ::ioctl(fd, NVME_IOCTL_ADMIN_CMD, &cmd);
    // errno is taken before close so close cannot overwrite it; 0 means success.
    const int error = result < 0 ? errno : result;  // a positive result is the drive's status code
    ::close(fd);
    return error;
}

}  // namespace vexo::platform
