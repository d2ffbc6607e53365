-- Demo organisation: the pick lists that are no code tables of their own:
-- causes of death (free text, proposed), the priced service items and two
-- note categories beside the code tables' three.

insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Pneumonia');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Pneumonia, aspiration');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Heart failure');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Heart attack');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Stroke');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Old age');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Influenza');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Tuberculosis');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Accident, farm');
insert into QV_CAUSE_OF_DEATH_CODES (CAUSE_OF_DEATH) values ('Accident, road');

insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, SERVICE_DESCRIPTION, AMOUNT, ACTIVE_YN,
                              GRAVE_ADDRESS_REQUIRED_YN)
  values (1, 'Opening and closing', 'Opening and closing the grave.', 850, 'y', 'y');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, SERVICE_DESCRIPTION, AMOUNT, ACTIVE_YN,
                              GRAVE_ADDRESS_REQUIRED_YN)
  values (2, 'Foundation for a marker', 'Concrete foundation.', 240, 'y', 'y');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, SERVICE_DESCRIPTION, AMOUNT, ACTIVE_YN,
                              GRAVE_ADDRESS_REQUIRED_YN)
  values (3, 'Flowers, yearly', 'Flowers on the grave each Memorial Day.', 60, 'y', 'n');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, SERVICE_DESCRIPTION, AMOUNT, ACTIVE_YN,
                              GRAVE_ADDRESS_REQUIRED_YN)
  values (4, 'Winter burial fee', 'No longer charged.', 150, 'n', 'n');
set generator qv_service_item_ids to 4;

insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, DEFAULT_NOTE_CATEGORY_YN)
  values (4, 'Billing', 'Payments and invoices.', 'n');
insert into QV_NOTE_CATEGORIES (QV_CATEGORY_ID, CODE, DESCR, DEFAULT_NOTE_CATEGORY_YN)
  values (5, 'Correspondence', 'Letters and calls.', 'n');
set generator qv_note_category_ids to 5;
