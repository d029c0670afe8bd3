#pragma once

#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace cardroom::tests {

// Certificates made at test time with the openssl tool in a temporary folder (no private key is committed):
// a trusted test CA and its server certificate for "localhost" and 127.0.0.1, a certificate of the same CA
// for another host only, and a server certificate from a CA nobody trusts.
class TestPki {
public:
    TestPki() {
        MakeCa("ca", "Cardroom Test CA");
        MakeCa("rogue-ca", "Untrusted Test CA");
        MakeServer("server", "ca", "localhost", "DNS:localhost,IP:127.0.0.1");
        MakeServer("other-host", "ca", "other.example", "DNS:other.example");
        MakeServer("rogue", "rogue-ca", "localhost", "DNS:localhost,IP:127.0.0.1");
    }
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    std::string CaFile() const { return Path("ca.pem"); }
    std::string Certificate(const std::string& name) const { return Path(name + ".pem"); }
    std::string Key(const std::string& name) const { return Path(name + ".key"); }

    TempFolder folder{"cardroom-pki-"};
    std::filesystem::path directory = folder.Path();

private:
    std::string Path(const std::string& file) const { return (directory / file).string(); }

    void Run(const std::string& command) const {
        std::string line = "cd '" + directory.string() + "' && " + command + " >/dev/null 2>&1";
        if (std::system(line.c_str()) != 0) {
            throw std::runtime_error("openssl failed: " + command);
        }
    }

    void MakeCa(const std::string& name, const std::string& subject) const {
        Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -keyout " +
            name + ".key -out " + name + ".pem -subj '/CN=" + subject +
            "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
    }

    void MakeServer(const std::string& name, const std::string& ca, const std::string& commonName,
                    const std::string& alternativeNames) const {
        std::ofstream(directory / (name + ".ext"))
            << "subjectAltName=" << alternativeNames
            << "\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n";
        Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name +
            ".key -out " + name + ".csr -subj '/CN=" + commonName + "'");
        Run("openssl x509 -req -in " + name + ".csr -CA " + ca + ".pem -CAkey " + ca +
            ".key -CAcreateserial -days 2 -out " + name + ".pem -extfile " + name + ".ext");
    }
};

} // namespace cardroom::tests
