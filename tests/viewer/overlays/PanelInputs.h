#pragma once

#include "i18n/ViewerStrings.h"
#include "viewer/ExternalOpener.h"
#include "viewer/LeadSubmitter.h"
#include "viewer/OverlayValues.h"

#include <QVariantMap>

namespace kavira::testing {

// Branding with everything a panel can show, no logo (the tests that need
// one add it): a contact of every kind, a WhatsApp number written with
// punctuation, and a number for each fact.
inline TourBranding fullBranding()
{
    TourBranding branding;
    branding.brandColor = QStringLiteral("#1f6feb");
    branding.contactName = QStringLiteral("Dana Levi");
    branding.contactPhone = QStringLiteral("+1 555 0142");
    branding.contactEmail = QStringLiteral("dana.levi@example.com");
    branding.contactWhatsapp = QStringLiteral("+1 (555) 010-0000");
    branding.price = QStringLiteral("$685,000");
    branding.areaSqm = 120;
    branding.rooms = 3.5;
    branding.marketingDescription = QStringLiteral("Bright and quiet.\n\nA garden to the south.");
    return branding;
}

// What the tour viewer hands the branding panel.
struct PanelInputs {
    QString locale = QStringLiteral("en");
    std::optional<TourBranding> branding = fullBranding();
    std::optional<DisplayOptions> display;
    QString projectName = QStringLiteral("Sea View");
    LeadSubmitter *submitter = nullptr;
    std::optional<QString> leadSuccessText;
    ExternalOpener *opener = nullptr;

    QVariantMap properties() const
    {
        return {{QStringLiteral("strings"), viewerStrings(locale).textMap()},
                {QStringLiteral("branding"), toQml(branding)},
                {QStringLiteral("display"), toQml(display)},
                {QStringLiteral("projectName"), projectName},
                {QStringLiteral("leadSubmitter"), QVariant::fromValue<QObject *>(submitter)},
                {QStringLiteral("leadSuccessText"), leadSuccessText ? QVariant(*leadSuccessText) : QVariant()},
                {QStringLiteral("opener"), QVariant::fromValue<QObject *>(opener)}};
    }
};

} // namespace kavira::testing
