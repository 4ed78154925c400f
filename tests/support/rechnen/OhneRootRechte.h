#pragma once
// Root reads and writes through any permission bits, so a test that needs
// a write-protected file would test nothing when run as root. While an
// OhneRootRechte lives, the process drops the capabilities that bypass
// the bits from its effective set, and root is refused like anyone else.
// They stay permitted and are raised again afterwards.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class OhneRootRechte
{
public:
    OhneRootRechte()
    {
        if (::geteuid() != 0) {
            m_wirksam = true;
            return;
        }
        if (!lesen(m_vorher))
            return;
        __user_cap_data_struct neu[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            neu[i] = m_vorher[i];
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            neu[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        }
        m_wirksam = setzen(neu);
        m_gesenkt = m_wirksam;
    }

    ~OhneRootRechte()
    {
        if (m_gesenkt)
            setzen(m_vorher);
    }

    OhneRootRechte(const OhneRootRechte &) = delete;
    OhneRootRechte &operator=(const OhneRootRechte &) = delete;

    // False when root could not give up its rights; the test must then skip.
    bool wirksam() const { return m_wirksam; }

private:
    static bool lesen(__user_cap_data_struct *daten)
    {
        __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &kopf, daten) == 0;
    }
    static bool setzen(__user_cap_data_struct *daten)
    {
        __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &kopf, daten) == 0;
    }

    __user_cap_data_struct m_vorher[_LINUX_CAPABILITY_U32S_3]{};
    bool m_wirksam = false;
    bool m_gesenkt = false;
};
