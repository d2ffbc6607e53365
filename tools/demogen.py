#!/usr/bin/env python3
"""Writes the bulk of the demo organisation's records as one SQL script.

The hand-written files of schema/demo hold the code tables, the two
cemeteries and a few graves with a story of their own; this tool fills the
rest of both cemeteries around them: sections (blocks) of graves in lots
(rows), a columbarium wall, the deeds, their owners (contacts linked as
owners), the occupants with their birth, death and burial dates, memorials
and notes. Older sections are nearly full, newer ones are partly sold and
partly for sale, as a cemetery that has been in use since the 1860s would
be.

Every row is written with every column the desktop program's model gives a
value when it makes a record (the column defaults of schema/tables/*.table),
so that the records look like ones the program made. Upper-case copies are
left to the database's triggers.

The output depends on nothing but this file and the table files: a fixed
seed drives every choice, and no clock is read, so each run writes the same
bytes.

Usage: demogen.py [--schema DIR] [--out FILE]   (default: stdout)
"""

from __future__ import annotations

import argparse
import datetime as dt
import random
import sys
from dataclasses import dataclass, field
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import schemagen  # noqa: E402  (the table files' reader)

SEED = 1858
# The last day the demo knows of: no event lies after it.
LAST_DAY = dt.date(2025, 11, 28)
# The day the office moved its ledger into the program: records older than
# that were entered then.
CONVERSION = dt.datetime(2019, 3, 10, 8, 0)
BLANK_DATE = dt.date(100, 1, 1)
USER = "OFFICE"

# Numbers the hand-written files of schema/demo already use; the records made
# here continue after them.
FIRST_CONTACT_ID = 8
FIRST_CEMDEED_ID = 8
FIRST_CONTACT_DEED_ID = 9
FIRST_OCCUPANT_ID = 7
FIRST_PLOT_ID = 10
FIRST_GIS_GEO_ID = 5
FIRST_MAP_PLOT_GEOID_ID = 5
FIRST_GEOID = 5100
# The grave layer of the Oak Hill GIS map (schema/demo/60_maps.sql).
OAK_GRAVE_LAYER = 1


# --------------------------------------------------------------------------
# Cemeteries and their sections

@dataclass
class Cemetery:
    code: str
    level1: str
    prefix: str             # of the certificate numbers
    first_deed: int         # the first deed number made here
    first_occupancy: int    # the first occupancy number made here
    longitude: float
    latitude: float
    faith: int              # the parish the occupants mostly belong to (0: none)
    # Locations (level 2, 3, 4) the hand-written files hold.
    taken: set[tuple[int, int, int]] = field(default_factory=set)


OAK = Cemetery("OAK", "OAKHILL", "C-", 1005, 105, -89.65012, 39.78171, 0,
               {(1, 1, 1), (1, 1, 2), (1, 2, 1), (2, 1, 1), (2, 1, 2)})
STM = Cemetery("STM", "STMARY", "S-", 2004, 204, -89.70310, 39.66002, 1,
               {(1, 1, 1), (1, 1, 2), (1, 2, 1), (1, 2, 2)})


@dataclass
class Section:
    cemetery: Cemetery
    number: int
    lots: int
    graves: int
    first_year: int
    last_year: int
    # Shares of occupied, sold, reserved and available graves.
    mix: tuple[float, float, float, float]
    niche: bool = False
    mapcode: int = 1
    gis: bool = False


SECTIONS = [
    Section(OAK, 1, 6, 10, 1861, 1926, (0.95, 0.0, 0.0, 0.05), mapcode=2, gis=True),
    Section(OAK, 2, 6, 10, 1921, 1978, (0.88, 0.06, 0.0, 0.06), mapcode=2, gis=True),
    Section(OAK, 3, 6, 10, 1972, 2016, (0.66, 0.14, 0.05, 0.15)),
    Section(OAK, 4, 6, 10, 2012, 2025, (0.25, 0.18, 0.05, 0.52)),
    Section(OAK, 5, 2, 12, 2001, 2025, (0.42, 0.13, 0.0, 0.45), niche=True),
    Section(STM, 1, 6, 10, 1876, 1962, (0.90, 0.0, 0.0, 0.10)),
    Section(STM, 2, 5, 10, 1958, 2025, (0.56, 0.15, 0.04, 0.25)),
]

# Codes of schema/demo/10_code_tables.sql.
STATUS_OCCUPIED, STATUS_SOLD, STATUS_AVAILABLE, STATUS_RESERVED = 1, 2, 3, 4
STATUS_NAMES = {1: "Occupied", 2: "Sold", 3: "Available", 4: "Reserved"}
SITE_SINGLE, SITE_NICHE = 1, 2
SITE_NAMES = {1: "Single grave", 2: "Cremation niche"}
BURIAL_FULL, BURIAL_CREMATION = 1, 2
BURIAL_NAMES = {0: "", 1: "Full burial", 2: "Cremation"}
VAULT_NAMES = {0: "", 1: "Concrete vault"}
FUNERAL_HOMES = {0: "", 1: "O'Connor Funeral Home", 2: "Müller & Söhne Funeral Chapel"}
MEMO_UPRIGHT, MEMO_FLAT = 1, 2
NOTE_GENERAL, NOTE_MAINTENANCE, NOTE_FAMILY = 1, 2, 3

# --------------------------------------------------------------------------
# Names and places (ISO 8859-1 letters only: the database's character set)

IRISH, GERMAN, HISPANIC, OTHER = 1, 2, 3, 0
SURNAMES = [
    ("Murphy", IRISH), ("Kelly", IRISH), ("Sullivan", IRISH), ("Walsh", IRISH),
    ("Byrne", IRISH), ("Ryan", IRISH), ("Doyle", IRISH), ("McCarthy", IRISH),
    ("Gallagher", IRISH), ("Brennan", IRISH), ("Quinn", IRISH), ("Fitzgerald", IRISH),
    ("Schmidt", GERMAN), ("Becker", GERMAN), ("Hoffmann", GERMAN), ("Krüger", GERMAN),
    ("Wagner", GERMAN), ("Neumann", GERMAN), ("Fischer", GERMAN), ("Zimmermann", GERMAN),
    ("Hartmann", GERMAN), ("Vogel", GERMAN), ("Köhler", GERMAN), ("Braun", GERMAN),
    ("Miller", OTHER), ("Johnson", OTHER), ("Williams", OTHER), ("Brown", OTHER),
    ("Davis", OTHER), ("Wilson", OTHER), ("Anderson", OTHER), ("Taylor", OTHER),
    ("Thomas", OTHER), ("Moore", OTHER), ("Jackson", OTHER), ("Harris", OTHER),
    ("Clark", OTHER), ("Lewis", OTHER), ("Walker", OTHER), ("Hall", OTHER),
    ("Young", OTHER), ("King", OTHER), ("Wright", OTHER), ("Scott", OTHER),
    ("Green", OTHER), ("Baker", OTHER), ("Adams", OTHER), ("Nelson", OTHER),
    ("Carter", OTHER), ("Mitchell", OTHER), ("Turner", OTHER), ("Phillips", OTHER),
    ("Campbell", OTHER), ("Parker", OTHER), ("Evans", OTHER), ("Collins", OTHER),
    ("Kowalski", OTHER), ("Nowak", OTHER), ("Wójcik", OTHER), ("Lewandowski", OTHER),
    ("Rossi", OTHER), ("Romano", OTHER), ("Ricci", OTHER), ("Moretti", OTHER),
    ("Nguyen", OTHER), ("Tran", OTHER), ("Chen", OTHER), ("Kim", OTHER),
    ("García", HISPANIC), ("Martínez", HISPANIC), ("Hernández", HISPANIC),
    ("López", HISPANIC), ("González", HISPANIC), ("Ramírez", HISPANIC), ("Torres", HISPANIC),
]
# Families that came late do not lie in the oldest sections.
LATE_FAMILIES = {"Nguyen", "Tran", "Chen", "Kim", "García", "Martínez", "Hernández", "López",
                 "González", "Ramírez", "Torres"}
CATHOLIC = {IRISH, HISPANIC}

FIRST_NAMES = {
    ("M", 1800): ["John", "William", "James", "George", "Charles", "Frank", "Joseph", "Henry",
                  "Thomas", "Edward", "Albert", "Walter", "Samuel", "Patrick", "Michael",
                  "Heinrich", "Friedrich", "August"],
    ("F", 1800): ["Mary", "Anna", "Elizabeth", "Margaret", "Emma", "Catherine", "Sarah", "Clara",
                  "Minnie", "Bertha", "Ida", "Martha", "Alice", "Bridget", "Johanna", "Nora",
                  "Louisa", "Wilhelmina"],
    ("M", 1900): ["Robert", "William", "James", "John", "Richard", "Charles", "Donald", "George",
                  "Joseph", "Edward", "Paul", "Raymond", "Kenneth", "Harold", "Walter", "Eugene",
                  "Frank", "Arthur", "Francis", "Leonard"],
    ("F", 1900): ["Dorothy", "Helen", "Betty", "Margaret", "Ruth", "Mildred", "Virginia",
                  "Frances", "Evelyn", "Shirley", "Joan", "Marie", "Irene", "Lois", "Jean",
                  "Rose", "Barbara", "Loretta", "Agnes"],
    ("M", 1945): ["Michael", "David", "Steven", "Mark", "Daniel", "Thomas", "Gary", "Kevin",
                  "Brian", "Jeffrey", "Timothy", "Scott", "Christopher", "Matthew", "Gregory",
                  "Dennis", "Larry", "Randall"],
    ("F", 1945): ["Linda", "Susan", "Patricia", "Karen", "Deborah", "Nancy", "Carol", "Sandra",
                  "Cynthia", "Lisa", "Donna", "Julie", "Laura", "Michelle", "Jennifer", "Teresa",
                  "Kathleen", "Diane"],
}
HISPANIC_FIRST = {"M": ["José", "Juan", "Carlos", "Luis", "Miguel", "Jesús", "Rafael"],
                  "F": ["María", "Rosa", "Guadalupe", "Elena", "Carmen", "Lucía", "Inés"]}

HOME_PLACES = ["Springfield, IL", "Springfield, IL", "Springfield, IL", "Chatham, IL",
               "Rochester, IL", "Petersburg, IL", "Decatur, IL", "Jacksonville, IL",
               "Peoria, IL", "St. Louis, MO"]
# Where the first settlers of the county came from.
SETTLERS_FROM = ["Kentucky", "Ohio", "Pennsylvania", "Virginia", "New York", "Tennessee"]
OLD_COUNTRY = {IRISH: "Ireland", GERMAN: "Germany", HISPANIC: "México", OTHER: ""}
STREETS = ["Walnut Street", "Oak Avenue", "Maple Drive", "Adams Street", "Lincoln Avenue",
           "Jefferson Street", "Cedar Lane", "Park Avenue", "Washington Street", "Elm Street",
           "Church Street", "Prairie Road", "Monroe Street", "Chestnut Court", "Sangamon Avenue",
           "Wabash Avenue", "Old Route 66", "Meadowbrook Road"]
TOWNS = [("Springfield", "IL", "62702"), ("Springfield", "IL", "62703"),
         ("Springfield", "IL", "62704"), ("Springfield", "IL", "62707"),
         ("Chatham", "IL", "62629"), ("Rochester", "IL", "62563"), ("Sherman", "IL", "62684"),
         ("Petersburg", "IL", "62675"), ("Chicago", "IL", "60614"),
         ("St. Louis", "MO", "63109"), ("Indianapolis", "IN", "46220")]
LOCAL_TOWNS = {"Springfield", "Chatham", "Rochester", "Sherman", "Petersburg"}
CAUSES = ["", "", "", "", "Heart failure", "Pneumonia", "Cancer", "Stroke", "Old age",
          "Accident"]
OLD_CAUSES = ["", "", "Consumption", "Diphtheria", "Influenza", "Typhoid", "Childbirth",
              "Scarlet fever"]
INSCRIPTIONS = ["In loving memory", "Rest in peace", "Forever in our hearts",
                "Beloved mother", "Beloved father", "Gone but not forgotten",
                "Until we meet again", "At rest", "Thy will be done", ""]
COUPLE_INSCRIPTIONS = ["Together forever", "Together again", "United in love"]
GRAVE_NOTES = [
    (NOTE_MAINTENANCE, "Headstone leaning; reset by the grounds crew."),
    (NOTE_MAINTENANCE, "Grave sunken after the spring rains; topsoil and seed added."),
    (NOTE_MAINTENANCE, "Inscription weathered; family told that it can be re-cut."),
    (NOTE_MAINTENANCE, "Tree roots lifting the base; checked again in the autumn."),
    (NOTE_GENERAL, "Flower urn belongs to the family; leave it in place when mowing."),
    (NOTE_GENERAL, "Location checked against the 1902 survey; the ledger had it one lot off."),
]
CONTACT_NOTES = [
    (NOTE_FAMILY, "Moved; new address confirmed by phone."),
    (NOTE_FAMILY, "Prefers notices by e-mail."),
    (NOTE_FAMILY, "Asked for a copy of the deed; sent by mail."),
    (NOTE_FAMILY, "Call before any work near the family graves."),
    (NOTE_GENERAL, "Paid for perpetual care of both graves."),
]
OCCUPANT_NOTES = [
    (NOTE_GENERAL, "Obituary on file in the office."),
    (NOTE_GENERAL, "Burial permit copy received from the county clerk."),
    (NOTE_FAMILY, "Family asked that the service be private."),
]


# --------------------------------------------------------------------------
# The records

@dataclass
class Contact:
    id: int
    last: str
    first: str
    born: dt.date
    address: str
    town: tuple[str, str, str]
    phone: str
    email: str
    title: str
    since: dt.datetime      # when the office first recorded them


@dataclass
class Occupant:
    level: int
    last: str
    first: str
    sex: str
    born: dt.date
    born_estimated: bool
    died: dt.date
    buried: dt.date
    cremated: dt.date | None
    origin: int
    occupant_id: int = 0
    former_name: str = ""
    suffix: str = ""
    title: str = ""
    place_of_birth: str = ""
    cause: str = ""
    veteran: int = 0          # service branch code, 0: none
    era: str = ""
    funeral_home: int = 0
    faith: int = 0
    relatives: str = ""
    relation_to_owner: str = ""
    url: bool = False


@dataclass
class Deed:
    cemetery: Cemetery
    date: dt.date
    original_owner: str
    owners: list[tuple[Contact, str]] = field(default_factory=list)  # contact, relation
    transfer: dt.date | None = None
    notes: str = ""
    check: int = 0
    number: int = 0
    deed_id: int = 0

    @property
    def deednbr(self) -> str:
        return f"{self.number:016d}"

    @property
    def certificate(self) -> str:
        return f"{self.cemetery.prefix}{self.number}"


@dataclass
class Grave:
    section: Section
    lot: int
    grave: int
    status: int
    status_date: dt.date
    occupants: list[Occupant] = field(default_factory=list)
    deed: Deed | None = None
    price: int = 0
    incomplete: bool = False
    memorial: tuple[int, str, str, dt.date | None] | None = None  # type, material, text, placed
    occidnbr: int = 0
    plot_id: int = 0
    edited: dt.datetime = CONVERSION

    @property
    def cemetery(self) -> Cemetery:
        return self.section.cemetery

    @property
    def levels(self) -> tuple[str, str, str, str]:
        return (f"{self.section.number:013d}", f"{self.lot:013d}", f"{self.grave:013d}",
                "0" * 13)


@dataclass
class Note:
    category: int
    text: str
    date: dt.date
    plot_id: int | None = None
    occupant_id: int | None = None
    contact_id: int | None = None
    alert: bool = False


@dataclass
class Demo:
    graves: list[Grave]
    deeds: list[Deed]
    contacts: list[Contact]
    notes: list[Note]


def days_after(day: dt.date, low: int, high: int, rng: random.Random) -> dt.date:
    return day + dt.timedelta(days=rng.randint(low, high))


def day_in(year: int, rng: random.Random) -> dt.date:
    return dt.date(year, 1, 1) + dt.timedelta(days=rng.randint(0, 364))


def at_office_hours(day: dt.date, rng: random.Random) -> dt.datetime:
    """A time of a working day when the office would have typed the record."""
    stamp = dt.datetime(day.year, day.month, day.day, 8, 30) + dt.timedelta(
        minutes=rng.randint(0, 8 * 60))
    return max(stamp, CONVERSION + dt.timedelta(minutes=rng.randint(0, 6 * 60)))


class Builder:
    def __init__(self) -> None:
        self.rng = random.Random(SEED)
        self.contacts: list[Contact] = []
        self.deeds: list[Deed] = []
        self.notes: list[Note] = []
        # Notes about occupants, kept until the occupants have their ids.
        self.pending_occupant_notes: list[tuple[Occupant, Note]] = []

    # -- people ------------------------------------------------------------
    def first_name(self, sex: str, born: int, origin: int) -> str:
        if origin == HISPANIC and self.rng.random() < 0.8:
            return self.rng.choice(HISPANIC_FIRST[sex])
        era = 1800 if born < 1900 else 1900 if born < 1945 else 1945
        return self.rng.choice(FIRST_NAMES[(sex, era)])

    def surname(self, year: int) -> tuple[str, int]:
        while True:
            name, origin = self.rng.choice(SURNAMES)
            if year >= 1950 or name not in LATE_FAMILIES:
                return name, origin

    def contact(self, last: str, sex: str, born: dt.date, origin: int,
                since: dt.date) -> Contact:
        rng = self.rng
        first = self.first_name(sex, born.year, origin)
        town = rng.choice(TOWNS[:8]) if rng.random() < 0.85 else rng.choice(TOWNS[8:])
        email = ""
        if born.year >= 1950 and rng.random() < 0.55:
            plain = "".join(c for c in f"{first}.{last}".lower() if c.isascii() and
                            (c.isalnum() or c == "."))
            email = f"{plain}@example.{rng.choice(['com', 'net', 'org'])}"
        contact = Contact(
            id=FIRST_CONTACT_ID + len(self.contacts), last=last, first=first, born=born,
            address=f"{rng.randint(2, 2999)} {rng.choice(STREETS)}", town=town,
            phone=f"217-555-01{rng.randint(0, 99):02d}" if rng.random() < 0.85 else "",
            email=email, title=rng.choice(["Mr.", "Mr.", ""]) if sex == "M" else
            rng.choice(["Mrs.", "Ms.", ""]),
            since=at_office_hours(since, rng))
        self.contacts.append(contact)
        if rng.random() < 0.06:
            category, text = rng.choice(CONTACT_NOTES)
            noted = max(since, CONVERSION.date()) + dt.timedelta(days=rng.randint(10, 900))
            self.notes.append(Note(category, text, min(noted, LAST_DAY), contact_id=contact.id))
        return contact

    def occupant(self, level: int, last: str, origin: int, sex: str, died: dt.date,
                 cremation: bool, faith: int, child_ok: bool) -> Occupant:
        rng = self.rng
        if child_ok and died.year < 1925 and rng.random() < 0.10:
            age = rng.randint(0, 9)
        elif died.year < 1930:
            age = rng.randint(24, 88)
        else:
            age = rng.randint(52, 99)
        born = died - dt.timedelta(days=age * 365 + rng.randint(0, 364))
        estimated = died.year < 1890 and rng.random() < 0.3
        if estimated:
            born = dt.date(born.year, 1, 1)
        if cremation:
            cremated = days_after(died, 2, 6, rng)
            buried = days_after(cremated, 3, 40, rng)
        else:
            cremated = None
            buried = days_after(died, 2, 6, rng)
        occupant = Occupant(level=level, last=last, first=self.first_name(sex, born.year, origin),
                            sex=sex, born=born, born_estimated=estimated, died=died,
                            buried=buried, cremated=cremated, origin=origin, faith=faith)
        if born.year < 1880 and OLD_COUNTRY[origin] and rng.random() < 0.6:
            occupant.place_of_birth = OLD_COUNTRY[origin]
        elif born.year < 1860 and rng.random() < 0.7:
            occupant.place_of_birth = rng.choice(SETTLERS_FROM)
        elif born.year >= 1860 and rng.random() < 0.7:
            occupant.place_of_birth = rng.choice(HOME_PLACES)
        occupant.cause = rng.choice(OLD_CAUSES if died.year < 1930 else CAUSES)
        if sex == "M" and 1915 <= born.year <= 1927 and rng.random() < 0.5:
            occupant.veteran, occupant.era = rng.choice([1, 1, 2]), "World War II"
        elif sex == "M" and 1928 <= born.year <= 1933 and rng.random() < 0.3:
            occupant.veteran, occupant.era = rng.choice([1, 2]), "Korea"
        if died.year >= 1921:
            occupant.funeral_home = rng.choice([1, 1, 2])
        elif died.year >= 1890:
            occupant.funeral_home = 1 if rng.random() < 0.5 else 0
        if sex == "M" and age >= 18 and rng.random() < 0.04:
            occupant.suffix = rng.choice(["Jr.", "Sr."])
        if age >= 30 and rng.random() < 0.03:
            occupant.title = rng.choice(["Dr.", "Rev."]) if sex == "M" else "Dr."
        occupant.url = died.year >= 2005 and rng.random() < 0.4
        return occupant

    # -- graves ------------------------------------------------------------
    def build(self) -> Demo:
        graves: list[Grave] = []
        for section in SECTIONS:
            graves.extend(self.section_graves(section))
        self.number(graves)
        return Demo(graves, self.deeds, self.contacts, self.notes)

    def section_graves(self, section: Section) -> list[Grave]:
        rng = self.rng
        cemetery = section.cemetery
        positions = [(lot, grave) for lot in range(1, section.lots + 1)
                     for grave in range(1, section.graves + 1)
                     if (section.number, lot, grave) not in cemetery.taken]
        made: dict[tuple[int, int], Grave] = {}
        span = section.last_year - section.first_year
        for index, (lot, number) in enumerate(positions):
            if (lot, number) in made:
                continue  # bought together with its neighbour
            # The section fills lot by lot: a grave's first use lies near its
            # place in that order.
            year = section.first_year + round(span * index / len(positions)) + rng.randint(-3, 3)
            year = max(section.first_year, min(section.last_year, year))
            status = rng.choices([STATUS_OCCUPIED, STATUS_SOLD, STATUS_RESERVED,
                                  STATUS_AVAILABLE], weights=section.mix)[0]
            neighbour = (lot, number + 1)
            free_neighbour = number < section.graves and (section.number, lot, number + 1) \
                not in cemetery.taken and neighbour not in made
            if status == STATUS_OCCUPIED:
                grave, spouse_grave = self.occupied(section, lot, number, year, free_neighbour)
            elif status == STATUS_AVAILABLE:
                grave, spouse_grave = self.available(section, lot, number), None
            else:
                grave, spouse_grave = self.sold(section, lot, number, status, free_neighbour)
            made[(lot, number)] = grave
            if spouse_grave is not None:
                made[neighbour] = spouse_grave
        return [made[p] for p in sorted(made)]

    def current_price(self, section: Section) -> int:
        return 900 if section.niche else 1400

    def available(self, section: Section, lot: int, number: int) -> Grave:
        price = self.current_price(section) if section.last_year >= 2025 else 0
        return Grave(section, lot, number, STATUS_AVAILABLE, CONVERSION.date(), price=price)

    def price_in(self, year: int, niche: bool) -> int:
        if year < 1950:
            return 0
        table = [(1970, 150), (1990, 450), (2010, 850), (9999, 1400)]
        price = next(p for y, p in table if year < y)
        return round(price * 0.65) if niche else price

    def sold(self, section: Section, lot: int, number: int, status: int,
             free_neighbour: bool) -> tuple[Grave, Grave | None]:
        """A grave bought ahead of need; now and then with its neighbour."""
        rng = self.rng
        low = max(section.first_year, 1965)
        year = rng.randint(low, 2025) if status == STATUS_SOLD else rng.randint(2015, 2025)
        bought = min(day_in(year, rng), LAST_DAY - dt.timedelta(days=20))
        last, origin = self.surname(year)
        sex = rng.choice("MF")
        owner = self.contact(last, sex, dt.date(rng.randint(max(1935, year - 70), year - 25),
                                                 rng.randint(1, 12), rng.randint(1, 28)),
                             origin, bought)
        deed = self.deed(section.cemetery, bought, f"{owner.first} {owner.last}")
        deed.owners.append((owner, ""))
        if rng.random() < 0.3:
            partner = self.contact(last, "F" if sex == "M" else "M",
                                   owner.born + dt.timedelta(days=rng.randint(-1500, 1500)),
                                   origin, bought)
            deed.owners.append((partner, "Spouse"))
        if status == STATUS_RESERVED:
            deed.notes = f"Reserved for the {last} family."
        elif rng.random() < 0.15:
            deed.notes = rng.choice(["Paid in full.", "Paid in twelve monthly payments.",
                                     "Bought at the open house.", "Perpetual care included."])
        price = self.price_in(year, section.niche)
        grave = Grave(section, lot, number, status, bought, deed=deed, price=price,
                      edited=at_office_hours(bought, rng))
        neighbour = None
        if free_neighbour and not section.niche and rng.random() < 0.35:
            neighbour = Grave(section, lot, number + 1, status, bought, deed=deed, price=price,
                              edited=grave.edited)
        return grave, neighbour

    def occupied(self, section: Section, lot: int, number: int, year: int,
                 free_neighbour: bool) -> tuple[Grave, Grave | None]:
        rng = self.rng
        cemetery = section.cemetery
        died = min(day_in(year, rng), LAST_DAY - dt.timedelta(days=60))
        last, origin = self.surname(died.year)
        if cemetery.faith:
            faith = cemetery.faith
        elif origin in CATHOLIC:
            faith = 1 if rng.random() < 0.5 else 0
        else:
            faith = 2 if rng.random() < 0.2 else 0
        cremation_share = 0.02 if died.year < 1970 else 0.15 if died.year < 2000 else 0.4
        cremation = section.niche or rng.random() < cremation_share
        sex = rng.choice("MF")
        first = self.occupant(0, last, origin, sex, died, cremation, faith, not section.niche)
        occupants = [first]
        spouse_alive = False
        spouse_born = first.born + dt.timedelta(days=rng.randint(-2200, 2200))
        spouse_sex = "F" if sex == "M" else "M"
        adult = (first.died - first.born).days > 20 * 365
        if adult and rng.random() < 0.55:
            spouse_died = days_after(died, 30, 25 * 365, rng)
            too_old = (spouse_died - spouse_born).days > 100 * 365
            if spouse_died <= LAST_DAY - dt.timedelta(days=30) and not too_old:
                cremate = section.niche or rng.random() < (0.4 if spouse_died.year >= 2000
                                                           else 0.1)
                spouse = self.occupant(1, last, origin, spouse_sex, spouse_died, cremate, faith,
                                       False)
                spouse.born = spouse_born
                spouse.born_estimated = False
                if spouse.sex == "F" and rng.random() < 0.5:
                    spouse.former_name, _ = self.surname(spouse_born.year + 20)
                spouse.relatives = f"{'Wife' if spouse.sex == 'F' else 'Husband'} of {first.first}."
                first.relatives = rng.choice(["", f"Survived by {spouse.first}."])
                occupants.append(spouse)
            elif spouse_died > LAST_DAY and (LAST_DAY - spouse_born).days < 95 * 365:
                spouse_alive = True

        status_date = first.buried
        grave = Grave(section, lot, number, STATUS_OCCUPIED, status_date, occupants=occupants,
                      edited=at_office_hours(occupants[-1].buried, rng))
        if section.first_year < 1900 and died.year < 1890 and rng.random() < 0.25:
            # A ledger entry with gaps: the birth date was never written down.
            grave.incomplete = True
            first.born, first.born_estimated = BLANK_DATE, False
        grave.memorial = self.memorial(section, grave)
        neighbour = None

        if died.year >= 1900:
            pre_need = rng.random() < 0.3
            # At need the family buys the grave between the death and the burial.
            bought = (days_after(died, -20 * 365, -400, rng) if pre_need
                      else days_after(died, 0, (first.buried - died).days, rng))
            bought = max(bought, dt.date(section.first_year, 1, 1))
            original = self.original_owner(first, spouse_alive, spouse_sex, rng)
            deed = self.deed(cemetery, bought, original)
            grave.deed = deed
            grave.price = self.price_in(bought.year, section.niche)
            self.owners(deed, first, occupants, spouse_alive, spouse_born, spouse_sex, origin)
            if spouse_alive and free_neighbour and not section.niche and deed.owners and \
                    rng.random() < 0.4:
                # The surviving spouse's own grave, bought with the first.
                neighbour = Grave(section, lot, number + 1, STATUS_SOLD, bought, deed=deed,
                                  price=grave.price, edited=grave.edited)
        for occupant in occupants:
            if rng.random() < 0.04:
                category, text = rng.choice(OCCUPANT_NOTES)
                note = Note(category, text, max(occupant.buried, CONVERSION.date()))
                self.pending_occupant_notes.append((occupant, note))
        return grave, neighbour

    def original_owner(self, first: Occupant, spouse_alive: bool, spouse_sex: str,
                       rng: random.Random) -> str:
        if first.sex == "M" or not spouse_alive:
            return f"{first.first} {first.last}"
        return f"{self.first_name(spouse_sex, first.born.year, first.origin)} {first.last}"

    def owners(self, deed: Deed, first: Occupant, occupants: list[Occupant], spouse_alive: bool,
               spouse_born: dt.date, spouse_sex: str, origin: int) -> None:
        """The living owners of a grave that holds the dead: the surviving
        spouse, else a child; graves whose family is gone keep only the
        original owner's name."""
        rng = self.rng
        last_death = occupants[-1].died
        if spouse_alive:
            owner = self.contact(first.last, spouse_sex, spouse_born, origin, deed.date)
            deed.owners.append((owner, "Spouse"))
            first.relation_to_owner = "Spouse"
            deed.original_owner = f"{owner.first} {owner.last}"
            return
        parent_born = min(o.born for o in occupants if o.born != BLANK_DATE) \
            if any(o.born != BLANK_DATE for o in occupants) else first.died
        child_born = parent_born + dt.timedelta(days=rng.randint(22 * 365, 36 * 365))
        if (first.died - first.born).days < 18 * 365:
            return
        sex = rng.choice("MF")
        last = first.last if sex == "M" or rng.random() < 0.4 else self.surname(1960)[0]
        if child_born.year >= 1938:
            child_born = min(child_born, dt.date(1992, 6, 30))
            relation = "Son" if sex == "M" else "Daughter"
            deed.transfer = days_after(last_death, 20, 150, rng)
        elif last_death.year >= 1920 and rng.random() < 0.6:
            # The children are gone too; a grandchild came forward for the deed.
            child_born = dt.date(rng.randint(1942, 1978), rng.randint(1, 12), rng.randint(1, 28))
            relation = "Grandson" if sex == "M" else "Granddaughter"
            deed.transfer = day_in(rng.randint(max(1990, child_born.year + 25,
                                                   last_death.year + 1), 2025), rng)
        else:
            return
        child = self.contact(last, sex, child_born, origin, deed.transfer)
        deed.owners.append((child, relation))
        if deed.transfer > LAST_DAY:
            deed.transfer = LAST_DAY
        for occupant in occupants:
            if relation.startswith("Grand"):
                occupant.relation_to_owner = "Grandfather" if occupant.sex == "M" else "Grandmother"
            else:
                occupant.relation_to_owner = "Father" if occupant.sex == "M" else "Mother"

    def memorial(self, section: Section, grave: Grave):
        rng = self.rng
        first = grave.occupants[0]
        if section.niche:
            kind, material = MEMO_FLAT, "Bronze"
        elif first.died.year < 1960 or (section.number != 4 and rng.random() < 0.6):
            kind = MEMO_UPRIGHT
            material = "Marble" if first.died.year < 1900 and rng.random() < 0.7 else "Granite"
        else:
            kind, material = MEMO_FLAT, rng.choice(["Bronze", "Granite"])
        text = rng.choice(COUPLE_INSCRIPTIONS) if len(grave.occupants) > 1 and \
            rng.random() < 0.5 else rng.choice(INSCRIPTIONS)
        placed = None
        if first.died.year >= 1950:
            placed = days_after(first.buried, 90, 400, rng)
            if placed > LAST_DAY:
                return None  # not set yet
        return kind, material, text, placed

    def deed(self, cemetery: Cemetery, day: dt.date, original_owner: str) -> Deed:
        deed = Deed(cemetery, day, original_owner,
                    check=self.rng.randint(1001, 9899) if day.year >= 1970 else 0)
        self.deeds.append(deed)
        return deed

    # -- numbers -----------------------------------------------------------
    def number(self, graves: list[Grave]) -> None:
        """Numbers in the order a cemetery office hands them out: occupancy
        numbers by first burial, deed numbers by the day of the deed."""
        for cemetery in (OAK, STM):
            mine = [g for g in graves if g.cemetery is cemetery and g.occupants]
            mine.sort(key=lambda g: (g.occupants[0].buried, g.levels))
            for offset, grave in enumerate(mine):
                grave.occidnbr = cemetery.first_occupancy + offset
            deeds = sorted((d for d in self.deeds if d.cemetery is cemetery),
                           key=lambda d: (d.date, d.original_owner))
            for offset, deed in enumerate(deeds):
                deed.number = cemetery.first_deed + offset
        for offset, deed in enumerate(sorted(self.deeds, key=lambda d: (d.cemetery.code,
                                                                        d.number))):
            deed.deed_id = FIRST_CEMDEED_ID + offset
        occupant_id = FIRST_OCCUPANT_ID
        for offset, grave in enumerate(graves):
            grave.plot_id = FIRST_PLOT_ID + offset
            for occupant in grave.occupants:
                occupant.occupant_id = occupant_id
                occupant_id += 1
        for occupant, note in self.pending_occupant_notes:
            note.occupant_id = occupant.occupant_id
            self.notes.append(note)
        rng = self.rng
        for grave in graves:
            if grave.status != STATUS_AVAILABLE and rng.random() < 0.06:
                category, text = rng.choice(GRAVE_NOTES)
                self.notes.append(Note(category, text, days_after(CONVERSION.date(), 5, 2400,
                                                                  rng),
                                       plot_id=grave.plot_id))
        # One warning the office wants to see whenever the grave is opened.
        family = next(g for g in graves if g.status == STATUS_OCCUPIED and g.deed and
                      g.deed.owners)
        self.notes.append(Note(NOTE_FAMILY, "Call the family before any work on this grave; "
                               "they wish to be present.", dt.date(2023, 4, 17),
                               plot_id=family.plot_id, alert=True))
        self.notes.sort(key=lambda n: (n.date, n.text))


# --------------------------------------------------------------------------
# SQL

def literal(value) -> str:
    if value is None:
        return "null"
    if isinstance(value, bool):
        raise TypeError("flags are texts here")
    if isinstance(value, dt.datetime):
        return (f"timestamp '{value.year:04d}-{value.month:02d}-{value.day:02d} "
                f"{value.hour:02d}:{value.minute:02d}:{value.second:02d}'")
    if isinstance(value, dt.date):
        return f"date '{value.year:04d}-{value.month:02d}-{value.day:02d}'"
    if isinstance(value, (int, float)):
        return repr(value)
    return "'" + str(value).replace("'", "''") + "'"


class Writer:
    """Insert statements with every column the program's model sets."""

    def __init__(self, schema: schemagen.Schema) -> None:
        self.schema = schema
        self.lines: list[str] = []

    def insert(self, table_name: str, values: dict) -> None:
        table = self.schema.table(table_name)
        given = {k.upper(): v for k, v in values.items()}
        names = {c.name for c in table.columns}
        unknown = set(given) - names
        if unknown:
            raise KeyError(f"{table_name} has no column {sorted(unknown)}")
        columns, texts = [], []
        for column in table.columns:
            name = column.name
            if name not in given and self.upper_copy(name, names):
                continue  # the table's trigger writes it
            if name in given:
                value = literal(given[name])
            else:
                value = self.default(table_name, column)
                if value is None:
                    continue
            columns.append(name)
            texts.append(value)
        self.lines.append(f"insert into {table_name} ({', '.join(columns)})\n"
                          f"  values ({', '.join(texts)});")

    @staticmethod
    def upper_copy(name: str, names: set[str]) -> bool:
        if name.endswith("_UPPER_DN"):
            return name[:-len("_UPPER_DN")] + "_DN" in names
        return name.endswith("_UPPER") and name[:-len("_UPPER")] in names

    @staticmethod
    def default(table_name: str, column) -> str | None:
        kind = column.default.kind
        if kind == "unset":
            return None
        if kind == "empty":
            return "''" if column.kind == "text" else "0"
        if kind == "number":
            return column.default.value
        if kind == "text":
            return literal(column.default.value)
        if kind == "blank":
            return literal(dt.datetime(100, 1, 1) if column.kind == "timestamp" else BLANK_DATE)
        if kind == "null":
            return "null"
        if kind == "user":
            return literal(USER)
        if kind == "now":
            raise ValueError(f"{table_name}.{column.name} needs a value")
        raise ValueError(f"{table_name}.{column.name}: unknown default {kind}")

    def raw(self, text: str) -> None:
        self.lines.append(text)


def yn(flag: bool) -> str:
    return "Y" if flag else "N"


def shown_name(last: str, first: str) -> str:
    """A name as the database's name lists show it (CEMOCC_OWNERS)."""
    return last + (", " + first if first else "")


def write_sql(demo: Demo, schema: schemagen.Schema) -> str:
    w = Writer(schema)
    w.raw("-- Made by tools/demogen.py; do not edit. The demo organisation's graves,\n"
          "-- deeds, owners, occupants and notes around the hand-written records.")

    for contact in demo.contacts:
        city, state, zipcode = contact.town
        w.insert("QV_CONTACTS", {
            "CONTACT_ID": contact.id, "LAST_NAME": contact.last, "FIRST_NAME": contact.first,
            "ADDRESS1": contact.address, "CITY": city, "STATE": state, "ZIPCODE": zipcode,
            "PHONE": contact.phone, "EMAIL": contact.email,
            "IS_RESIDENT": yn(city in LOCAL_TOWNS), "TITLE": contact.title,
            "LASTEDITDATE": contact.since, "LASTEDITUSER": USER})

    link_id = FIRST_CONTACT_DEED_ID
    for deed in sorted(demo.deeds, key=lambda d: d.deed_id):
        w.insert("CEMDEED", {
            "DEEDCEMCODE": deed.cemetery.code, "DEEDNBR": deed.deednbr,
            "CERTIFICATENBR": deed.certificate, "CERTIFICATENBR_UPPER": deed.certificate.upper(),
            "DATEOFDEED": deed.date, "ORIGINALPURCHASEDATE": deed.date,
            "TRANSFERDATE": deed.transfer or BLANK_DATE, "NOTES": deed.notes,
            "CHECKNBR": deed.check, "PAYMENT_DATE": deed.date,
            "ORIGINAL_OWNER": deed.original_owner, "CEMDEED_ID": deed.deed_id,
            "LASTEDITDATE": at_fixed_time(max(deed.transfer or deed.date, deed.date)),
            "LASTEDITUSER": USER})
        for contact, relation in deed.owners:
            w.insert("QV_CONTACTS_DEEDS", {
                "CONTACT_ID": contact.id, "DEEDCEMCODE": deed.cemetery.code,
                "DEEDNBR": deed.deednbr, "ISOWNER": "Y", "RELATION_TO_OWNER": relation,
                "QVCONTACTDEEDID": link_id, "LASTEDITDATE": contact.since,
                "LASTEDITUSER": USER})
            link_id += 1

    cemetery_of = {s.cemetery.code: s.cemetery for s in SECTIONS}
    for grave in demo.graves:
        cemetery = grave.cemetery
        section = grave.section
        l2, l3, l4, l5 = grave.levels
        deed = grave.deed
        owners = sorted((c.last, c.first) for c, _ in deed.owners) if deed else []
        memorial = grave.memorial or (0, "", "", None)
        x = 20 + (grave.grave - 1) * 8 + (section.number - 1) * 100
        y = 20 + (grave.lot - 1) * 16
        longitude = cemetery.longitude - (section.number - 1) * 0.0006 - (grave.grave - 1) * 0.00008
        latitude = cemetery.latitude - (grave.lot - 1) * 0.00005
        w.insert("CEMPLOT", {
            "CODE": cemetery.code, "LEVEL1": cemetery.level1, "LEVEL2": l2, "LEVEL3": l3,
            "LEVEL4": l4, "LEVEL5": l5, "MAPCODE": section.mapcode, "XCOORDINATE": x,
            "YCOORDINATE": y, "SITETYPECODE": SITE_NICHE if section.niche else SITE_SINGLE,
            "OCCIDNBR": grave.occidnbr, "DEEDNBR": deed.deednbr if deed else "",
            "STATUSCODE": grave.status, "DATEOFSTATUS": grave.status_date,
            "RECORDINCOMPLETE": yn(grave.incomplete),
            "MEMDATEPLACED": memorial[3] or BLANK_DATE,
            "MEMCOMPANYCODE": 1 if memorial[3] and memorial[3].year >= 1990 else 0,
            "MEMTYPECODE": memorial[0], "MEMMATERIAL": memorial[1],
            "MEMINSCRIPTION": memorial[2], "PURCHASEPRICE": grave.price,
            "CERTIFICATENBR_DN": deed.certificate if deed else "",
            "STATUSNAME_DN": STATUS_NAMES[grave.status],
            "SITETYPENAME_DN": SITE_NAMES[SITE_NICHE if section.niche else SITE_SINGLE],
            "OWNERNAMES_DN": "; ".join(shown_name(*o) for o in owners),
            "OCCNAMES_DN": "; ".join(shown_name(o.last, o.first) for o in grave.occupants),
            "PLOT_ID": grave.plot_id, "LONGITUDE": f"{longitude:.5f}",
            "LATITUDE": f"{latitude:.5f}", "LASTEDITDATE": grave.edited, "LASTEDITUSER": USER})

    for grave in demo.graves:
        cemetery = grave.cemetery
        l2, l3, l4, l5 = grave.levels
        for o in grave.occupants:
            age = (o.died.year - o.born.year -
                   ((o.died.month, o.died.day) < (o.born.month, o.born.day)))
            full = o.cremated is None
            vault = 1 if full and o.buried.year >= 1950 else 0
            w.insert("CEMOCC", {
                "OCCCEMCODE": cemetery.code, "OCCIDNBR": grave.occidnbr, "OCCLEVEL": o.level,
                "OCCLNAME": o.last, "OCCFNAME": o.first, "OCCFORMERNAME": o.former_name,
                "OCCDOB": o.born, "OCCDOBEST": yn(o.born_estimated),
                "OCCPLACEOFBIRTH": o.place_of_birth, "OCCDOD": o.died,
                "OCCCAUSEOFDEATH": o.cause, "OCCDATEOFBURIAL": o.buried,
                "BURIALTYPECODE": BURIAL_FULL if full else BURIAL_CREMATION,
                "CVTYPECODE": vault, "SEX": o.sex,
                "ETHNICBGCODE": o.origin if o.origin in (IRISH, GERMAN) else 0,
                "OCCRESIDENT": "Y", "OCCVETERAN": yn(o.veteran > 0),
                "SERVICEBRANCHCODE": o.veteran, "OCCERA": o.era,
                "FUNERALHOMECODE": o.funeral_home,
                "FAITHESTCODE": o.faith,
                "RELATIVES": o.relatives, "AGE": "" if o.born == BLANK_DATE else str(age),
                "SUFFIX": o.suffix, "OPENING_COST": opening_cost(o),
                "CLOSING_COST": closing_cost(o), "CREMATION_DATE": o.cremated or BLANK_DATE,
                "OCCRELATIONTOOWNER": o.relation_to_owner,
                "CEMOCCLEVEL1_DN": cemetery.level1, "CEMOCCLEVEL2_DN": l2,
                "CEMOCCLEVEL3_DN": l3, "CEMOCCLEVEL4_DN": l4, "CEMOCCLEVEL5_DN": l5,
                "CEMOCCCERTIFICATENBR_DN": grave.deed.certificate if grave.deed else "",
                "OCCTITLE": o.title, "FNRLHOMENAME_DN": FUNERAL_HOMES[o.funeral_home],
                "CVTYPENAME_DN": VAULT_NAMES[vault],
                "BURIALTYPENAME_DN": BURIAL_NAMES[BURIAL_FULL if full else BURIAL_CREMATION],
                "OCCUPANT_ID": o.occupant_id,
                "OSTRELURL": (f"https://memorials.example.org/{cemetery.code.lower()}/"
                              f"{grave.occidnbr}-{o.level}") if o.url else "",
                "LASTEDITDATE": at_fixed_time(o.buried), "LASTEDITUSER": USER})

    gis_id = FIRST_GIS_GEO_ID
    link = FIRST_MAP_PLOT_GEOID_ID
    for grave in demo.graves:
        if not grave.section.gis:
            continue
        geoid = FIRST_GEOID + grave.plot_id
        w.insert("QV_MAP_PLOT_GEOIDS", {"QV_MAP_PLOT_GEOID_ID": link,
                                        "QV_MAP_CEMETERY_LAYER_ID": OAK_GRAVE_LAYER,
                                        "CEMPLOT_PLOTID": grave.plot_id, "GEOID": geoid})
        l2, l3, l4, l5 = grave.levels
        w.insert("QV_GIS_GEO_IDS", {"QV_GIS_GEO_ID": gis_id, "GIS_GEO_ID": geoid,
                                    "LEVEL1": grave.cemetery.level1, "LEVEL2": l2, "LEVEL3": l3,
                                    "LEVEL4": l4, "LEVEL5": l5})
        gis_id += 1
        link += 1

    for number, note in enumerate(demo.notes, start=1):
        stamp = at_fixed_time(note.date)
        w.insert("QV_NOTES", {
            "QV_NOTE_ID": number, "PLOT_ID": note.plot_id, "OCCUPANT_ID": note.occupant_id,
            "CONTACT_ID": note.contact_id, "QV_CATEGORY_ID": note.category, "NOTE": note.text,
            "NOTE_DATE": note.date, "ALERT_YN": "y" if note.alert else "n",
            "NOTE_CREATED_DATE": stamp, "NOTE_CREATED_USER": USER, "LAST_EDIT_DATE": stamp,
            "LAST_EDIT_USER": USER})

    # The counters the program numbers new records from.
    for cemetery in cemetery_of.values():
        deeds = [d.number for d in demo.deeds if d.cemetery is cemetery]
        occupancies = [g.occidnbr for g in demo.graves if g.cemetery is cemetery and g.occidnbr]
        for kind, high in ((1, max(deeds)), (3, max(occupancies))):
            w.raw(f"update or insert into CEMCNTRL (CTRLCEMCODE, CTRLTYPE, CTRLHIGHNBR)\n"
                  f"  values ({literal(cemetery.code)}, {kind}, {high}) "
                  f"matching (CTRLCEMCODE, CTRLTYPE);")
    occupants = [o for g in demo.graves for o in g.occupants]
    for generator, high in (
            ("qv_contact_ids", demo.contacts[-1].id),
            ("cemdeed_cemdeed_ids", max(d.deed_id for d in demo.deeds)),
            ("cemocc_occupantids", max(o.occupant_id for o in occupants)),
            ("cemplot_plotids", max(g.plot_id for g in demo.graves)),
            ("qv_note_ids", len(demo.notes)),
            ("qvgisgeo_ids", gis_id - 1),
            ("qv_map_plot_geoid_ids", link - 1)):
        w.raw(f"set generator {generator} to {high};")
    w.raw("commit;")
    return "\n".join(w.lines) + "\n"


def at_fixed_time(day: dt.date) -> dt.datetime:
    """The office's stamp of a record about an event: that day at 10:00, or
    the day the ledger was typed in for what happened before."""
    stamp = dt.datetime(day.year, day.month, day.day, 10, 0)
    return max(stamp, CONVERSION)


def opening_cost(o: Occupant) -> float:
    year = o.buried.year
    if year < 1950:
        return 0
    cost = 150 if year < 1990 else 450 if year < 2010 else 750
    return cost // 3 if o.cremated else cost


def closing_cost(o: Occupant) -> float:
    year = o.buried.year
    if year < 1950 or o.cremated:
        return 0
    return 100 if year < 1990 else 300 if year < 2010 else 500


def build() -> Demo:
    return Builder().build()


# The tables this tool writes rows of.
TABLES = ["QV_CONTACTS", "CEMDEED", "QV_CONTACTS_DEEDS", "CEMPLOT", "CEMOCC", "QV_MAP_PLOT_GEOIDS",
          "QV_GIS_GEO_IDS", "QV_NOTES"]


def load_tables(root: Path) -> schemagen.Schema:
    """The schema's domains and the tables written here (reading only their
    files keeps the demo database quick to make)."""
    schema = schemagen.Schema(root)
    for name, parse in (("domains.def", schemagen.parse_domains),
                        ("generators.def", schemagen.parse_generators)):
        parse(schema, root / name, schemagen.display_name(root, root / name))
    for name in TABLES:
        path = root / "tables" / f"{name.lower()}.table"
        schema.tables.append(schemagen.parse_table(schema, path,
                                                   schemagen.display_name(root, path)))
    return schema


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema", default=str(Path(__file__).resolve().parent.parent /
                                                "schema"))
    parser.add_argument("--out")
    args = parser.parse_args(argv)
    schema = load_tables(Path(args.schema))
    text = write_sql(build(), schema)
    if args.out:
        Path(args.out).write_text(text, encoding="utf-8")
    else:
        sys.stdout.buffer.write(text.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
