#pragma once

#include <filesystem>

namespace cardroom::server::security {

struct CertificateFiles {
    std::filesystem::path caCertificate; // "<dir>/ca.pem": what clients trust
    std::filesystem::path caKey;         // "<dir>/ca-key.pem" (0600)
    std::filesystem::path serverChain;   // "<dir>/server-cert.pem": the server certificate, then the CA's
    std::filesystem::path serverKey;     // "<dir>/server-key.pem" (0600)
};

// The local certificate authority and the server certificate it signs (ECDSA P-256, SAN IP:127.0.0.1 and
// DNS:localhost, extended key usage serverAuth). Created in `directory` on first start; an existing CA is
// kept (clients already trust it) and the server certificate is issued again when it is missing, expires
// within 30 days, or was not signed by that CA. Throws std::runtime_error on an OpenSSL or file error.
CertificateFiles EnsureLocalCertificates(const std::filesystem::path& directory);

} // namespace cardroom::server::security
