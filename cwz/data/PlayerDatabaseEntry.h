#pragma once
// One player profile of the player database: who makes the player, what it is called and the
// media it reads.

#include <cstdint>
#include <vector>

#include "cwz/data/MediumDrive.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace cwz::data {

class IPlayerDatabaseEntry : public virtual vanto::IBase {
public:
    virtual vanto::String getManufacturer() const = 0;
    virtual vanto::String getProductName() const = 0;
    // The profile's further text (a comment), its user-made flag and its profile number.
    virtual vanto::String getComment() const = 0;
    virtual bool isUserProfile() const = 0;
    virtual std::uint16_t getProfileNumber() const = 0;
    // The media the player reads, in the profile's order.
    virtual std::vector<vanto::P<IMediumDrive>> getMediumDrives() const = 0;
};

class CPlayerDatabaseEntry : public vanto::CObject, public IPlayerDatabaseEntry {
public:
    CPlayerDatabaseEntry(vanto::String manufacturer, vanto::String productName,
                         std::vector<vanto::P<IMediumDrive>> drives)
        : m_manufacturer(std::move(manufacturer)),
          m_productName(std::move(productName)),
          m_drives(std::move(drives)) {}

    vanto::String getManufacturer() const override { return m_manufacturer; }
    vanto::String getProductName() const override { return m_productName; }
    vanto::String getComment() const override { return m_comment; }
    bool isUserProfile() const override { return m_userProfile; }
    std::uint16_t getProfileNumber() const override { return m_number; }
    std::vector<vanto::P<IMediumDrive>> getMediumDrives() const override { return m_drives; }

    void setComment(const vanto::String& comment) { m_comment = comment; }
    void setUserProfile(bool user) { m_userProfile = user; }
    void setProfileNumber(std::uint16_t number) { m_number = number; }

private:
    vanto::String m_manufacturer;
    vanto::String m_productName;
    vanto::String m_comment;
    bool m_userProfile = false;
    std::uint16_t m_number = 0;
    std::vector<vanto::P<IMediumDrive>> m_drives;
};

}  // namespace cwz::data
