// Device URIs of queues.
#include "port_driver/queue_search/QueuePrinter.h"

#include <gtest/gtest.h>

#include "port_driver/DeviceURI.h"
#include "port_driver/DriverError.h"

namespace ZIOP {
namespace {

FoundPrinter Device(const std::string& uri, const std::string& id) {
  FoundPrinter device;
  device.uri = uri;
  device.deviceId = id;
  return device;
}

const std::vector<FoundPrinter> kDevices = {
    Device("file:///dev/usb/lp0", "MFG:Maker;MDL:Maker SC-One 60;SN:A1;"),
    Device("file:///dev/usb/lp1", "MFG:Maker;MDL:SC-One 60;SN:A2;"),
    Device("file:///dev/usb/lp2", "MANUFACTURER:Other;MODEL:Two;"),
};

// What is opened, and the identity that it gives; or why it cannot be.
std::string PlaceOf(const std::string& device_uri) {
  try {
    const FoundPrinter printer = PrinterOfQueue({"", "", "", device_uri, false}, kDevices);
    EXPECT_NO_THROW(
        DeviceURI::Parse(printer.deviceId.empty() ? printer.uri : "socket://device-node"))
        << printer.uri;
    return printer.uri + " " + printer.serial + " " + printer.uuid;
  } catch (const DriverError& error) {
    return error.what();
  }
}

TEST(QueuePrinterTest, TheDeviceUriSaysWhatIsOpened) {
  const std::string unreadable = "its device URI cannot be read";
  const std::string no_host = "the host in its device URI cannot be used";
  const std::string no_node = "its device has no node";
  const std::string same = "its device cannot be told from another of the same model";
  const std::string service = "its device is a service without a host";
  const std::string remote = "it is a queue of another host";
  const struct {
    std::string device;
    std::string expected;
  } cases[] = {
      {"socket://10.0.0.7", "socket://10.0.0.7  "},
      {"socket://10.0.0.7:9100/", "socket://10.0.0.7  "},
      {"socket://host.example:9101", "socket://host.example:9101  "},
      {"socket://[fd00::7]:9101", "socket://[fd00::7]:9101  "},
      {"socket://[fe80::7%25eth0]", "socket://[fe80::7%25eth0]  "},
      {"socket://[v1.fe80::7+eth0]", "socket://[fe80::7%25eth0]  "},
      {"ipp://host/ipp/print", "socket://host  "},
      {"ipps://user:secret@host:443/ipp/print?snmp=16161&uuid=urn%3Auuid%3A1-2",
       "socket://host  urn:uuid:1-2"},
      {"lpd://host:515/queue?serial=A%261", "socket://host A&1 "},
      // Options of the port are kept, the printing system's own are not.
      {"socket://h?contimeout=30&snmp=16161&waiteof=false&timeout=50&retries=0&match=id",
       "socket://h?snmp=16161&timeout=50&retries=0&match=id  "},
      {"socket://h?snmp=false&snmp=1&snmp=2&&timeout&retries=x&", "socket://h?snmp=1  "},
      {"usb://Maker/SC-One%2060?serial=A2", "file:///dev/usb/lp1 A2 "},
      {"usb://MAKER/Maker%20SC-One%2060?interface=1&serial=A1", "file:///dev/usb/lp0 A1 "},
      {"usb://Maker/SC-One%2060?serial=A3", no_node},
      {"usb://Maker/SC-One%2060", same},
      {"usb://Other/Two", "file:///dev/usb/lp2  "},
      {"usb://Other/Two?serial=B1", "file:///dev/usb/lp2 B1 "},  // the cable's own serial number
      {"usb://Other/Three", no_node},
      {"dnssd://Some%20printer._pdl-datastream._tcp.local/?uuid=1", "no port for scheme \"dnssd\""},
      {"ipp://Some%20printer._ipp._tcp.local/", service},
      {"ipp://server/printers/studio", remote},
      {"ipps://server/classes/all", remote},
      {"file:///dev/null", "no port for scheme \"file\""},
      {"cups-pdf:/", "no port for scheme \"cups-pdf\""},
      {"socket://", no_host},
      {"socket://h%00st", unreadable},
      {"socket://h%2Fst/", no_host},
      {"socket://h%C3%B6st", "socket://h%C3%B6st  "},
      {"socket://h\xC3\xB6st", unreadable},
      {"ipp://user:secret@ho st/", unreadable},
      {"", unreadable},
      {"no URI", unreadable},
      {"socket://" + std::string(2000, 'h'), no_host},
      {"socket://h?" + std::string(5000, '&') + "retries=1", "socket://h?retries=1  "},
  };
  for (const auto& [device, expected] : cases) {
    EXPECT_EQ(PlaceOf(device), expected) << device;
  }
}

}  // namespace
}  // namespace ZIOP
